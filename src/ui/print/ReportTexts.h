#pragma once
// The numbered texts of what went wrong while printing. A report that fails
// reaches the operator as the print failure box or inside the calibration
// report's message, in the language of the table in force; a cause given by
// the printer, a file or the database follows them as it comes. Also the
// printer choice's PDF entry and its save dialog, which every report passes
// through on a machine without a printer.

namespace ReportTexts {

constexpr int kPrintTitle = 19750;     // "Print"
constexpr int kNotPrinted = 19751;     // "The report could not be printed.~c~1"
constexpr int kLogNotLoaded = 19752;   // "The log to print is not loaded."
constexpr int kLogGone = 19753;        // "The log to print is no longer in the database."
constexpr int kNoDatabase = 19754;     // "The log database could not be opened: ~1"
constexpr int kNoReportPage = 19755;   // "This window has no calibration report."
constexpr int kNoGrid = 19756;         // "The window to print from has no ~1 grid."
constexpr int kNoReport = 19757;       // "There is no calibration report to print."
constexpr int kPageRefused = 19758;    // "The printer refused a new page."
constexpr int kPrinterNotOpen = 19759; // "The printer could not be opened."
constexpr int kJobNotOpen = 19760;     // "The print job was not open."
constexpr int kNotFinished = 19761;    // "The printer could not finish the document."
// "The PDF file ~1 was saved, but its searchable text could not be written: ~2 ..."
constexpr int kNoTextMap = 19769;
constexpr int kPdfNotWritten = 19770; // "The PDF file ~1 could not be written: ~2"
constexpr int kPagesLost = 19771;     // "the rewritten file does not hold every page"
// "the rewritten file does not give back the searchable text written into it"
constexpr int kMapsNotReadBack = 19773;
// "~1~cThe earlier file of that name is left as it was.": only where a file
// of that name was there before the write.
constexpr int kEarlierFileKept = 19772;
constexpr int kPdfEntry = 20030;   // "PDF file"
constexpr int kPdfCaption = 20031; // "Print to PDF file"
constexpr int kPdfFilter = 20032;  // "PDF file (*.pdf);;All (*)"

} // namespace ReportTexts
