// The file name the Export command offers and the save dialog's file types.
#include "ui/panels/browse/BrowseCommands.h"

#include <gtest/gtest.h>

using namespace BrowseCommandRules;

// Checks both export rules as plain text in and text out, with no window or dialog opened.
TEST(ExportRules, OfferedFileName)
{
    struct Case {
        const char *last, *folder;
        bool graph;
        const char *offered;
    };
    // A last path wins over the folder, and an extension that fits the mode in either letter case
    // stays as typed: run.CSV is kept for a table, while run.csv becomes run.bmp for a graph.
    const Case cases[] = {
        {"", "/home/op", false, "/home/op/Sample.csv"},
        {"", "/home/op/", false, "/home/op/Sample.csv"},
        {"", "/home/op", true, "/home/op/Sample.bmp"},
        {"/data/run.txt", "/home/op", false, "/data/run.csv"},
        {"/data/run.txt", "/home/op", true, "/data/run.bmp"},
        {"/data/run.CSV", "/home/op", false, "/data/run.CSV"},
        {"/data/run.Bmp", "/home/op", true, "/data/run.Bmp"},
        {"/data/run.csv", "/home/op", true, "/data/run.bmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProposedExportPath(QString::fromLatin1(c.last), QString::fromLatin1(c.folder), c.graph),
                  QString::fromLatin1(c.offered))
            << c.last << " " << c.graph;
}

TEST(ExportRules, DialogFileTypes)
{
    // Only the descriptions survive, joined by the ";;" that Qt expects between file types.
    EXPECT_EQ(DialogFilter("Comma csv (*.csv)|*.csv|Tab csv (*.csv)|*.csv|Text Comma (*.txt)|*.txt"),
              "Comma csv (*.csv);;Tab csv (*.csv);;Text Comma (*.txt)");
    // The blank entry after the last bar must not become an empty file type.
    EXPECT_EQ(DialogFilter("Bitmap bmp (*.bmp)|*.bmp| "), "Bitmap bmp (*.bmp)");
}
