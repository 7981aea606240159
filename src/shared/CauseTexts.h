#pragma once
// Numbers of the causes that the storage and download layers give after a
// failure text or line. The layers below the windows word their own causes
// through the text table in force, as the windows do, so a Japanese failure
// text never ends in an English cause of the program's own. An error number
// from the system is worded by SystemWords in the same table; the database
// engine's own words are passed on as they come.

namespace CauseTexts {

// Storing and reading logs, files and the memory image.
constexpr int kNoDatabase = 25501;          // "no log database is open"
constexpr int kNoInstrument = 25502;        // "no instrument given"
constexpr int kLogMarkedBad = 25503;        // "the log was marked bad while it was read"
constexpr int kRecordingMarkedBad = 25504;  // "the recording was marked bad while it was read"
constexpr int kRecordMarkedBad = 25505;     // "the record is marked bad"
constexpr int kLogNoName = 25506;           // "the log has no name"
constexpr int kTrendFileMissing = 25507;    // "trend file ~1 is missing"
constexpr int kTrendFileUnread = 25508;     // "trend file of ~1 cannot be read"
constexpr int kNoTrendFile = 25509;         // "no trend file"
constexpr int kNoRoomForEvents = 25510;     // "the item holds no room for more events"
constexpr int kEventsNoInstrument = 25511;  // "No instrument is given for the ~1."
constexpr int kEventsNoDatabase = 25512;    // "No log database is open."
constexpr int kHeadNotLookedUp = 25513;     // "The header of the ~1 cannot be looked up: ~2"
constexpr int kEventChannelNoGas = 25514;   // "An event of the ~1 names channel ~2, which has no gas."
constexpr int kHeadNoColumn = 25515;        // "The log header has no column ~1."
constexpr int kHeadValueTooLong = 25516;    // "A value of the log header does not fit its field."
constexpr int kValueTooLong = 25517;        // "The value of ~1 does not fit its field."
constexpr int kFileNotReplaced = 25518;     // "the file was not replaced"
constexpr int kTrendRecordInvalid = 25519;  // "Trend record number ~1 is not valid."
constexpr int kTrendGasInvalid = 25520;     // "Trend gas number ~1 is not valid."
constexpr int kTrendRecordTooLarge = 25521; // "Trend record number ~1 is too large."
constexpr int kDatabaseNotOpen = 25522;     // "The log database is not open."
constexpr int kSettingRowLacks = 25523;     // "A setting row of the log has no ~1."
constexpr int kNoAlarmTrend = 25524;        // "No alarm trend ~1 of model ~2"
constexpr int kImageShort = 25525;          // "The memory image is too short (~1 of ~2 bytes)."
constexpr int kImageMissing = 25526;        // "The memory image ~1 does not exist."
constexpr int kImageUnread = 25527;         // "The memory image ~1 cannot be read: ~2"
constexpr int kImageFileShort = 25528;      // "The memory image ~1 is too short (~2 of ~3 bytes)."
constexpr int kImageUnwritten = 25529;      // "The memory image ~1 cannot be written: ~2"
constexpr int kFileExistsAlready = 25530;   // "The file ~1 already exists."
constexpr int kNoDatabaseNamed = 25531;     // "No database file is named."
constexpr int kDatabaseMissing = 25532;     // "The database file ~1 does not exist."
constexpr int kDatabaseNotOpened = 25533;   // "The database ~1 cannot be opened: ~2"
constexpr int kNotALogDatabase = 25534;     // "The file ~1 is not a log database: ~2"
constexpr int kNotOpen = 25535;             // "The database is not open."
constexpr int kNotAFile = 25536;            // "~1 is not a file."
constexpr int kFolderMissing = 25537;       // "The folder ~1 does not exist."
constexpr int kDatabaseNotCreated = 25538;  // "The database ~1 cannot be created: ~2"
constexpr int kDatabaseUnreadable = 25540;  // "The log database ~1 is damaged: ~2"
// What is damaged in a log database, in the operator's words.
constexpr int kSchemaUnreadable = 25541;     // "the list of its tables and columns cannot be read ..."
constexpr int kTablePagesUnreadable = 25542; // "pages ~2 of the table ~1 cannot be read"
constexpr int kTableUnreadable = 25543;      // "the table ~1 cannot be read whole"
constexpr int kIndexMismatch = 25544;        // "the index ~2 of the table ~1 does not match the table's rows"
constexpr int kDatabaseBeingChecked = 25545; // "the log database is still being checked ..."
constexpr int kTableMissing = 25547;         // "the table ~1 is missing"
constexpr int kColumnMissing = 25548;        // "the table ~1 has no column ~2"
constexpr int kFileEmpty = 25601;            // "the file is empty ..."
constexpr int kFirstPageLost = 25602;        // "its first page ... is lost ..."
constexpr int kFreeListDamaged = 25603;      // "the list of the file's free pages is damaged"
constexpr int kFreeListNamesTablePages = 25604; // "... names pages ~2 of the table ~1 as free ..."
constexpr int kFreeListNamesIndexPages = 25605; // "... names pages ~3 of the index ~2 of the table ~1 ..."
constexpr int kPagesNeverUsed = 25606;          // "pages ~1 of the file belong to nothing ..."
constexpr int kIndexPagesUnreadable = 25607;    // "pages ~3 of the index ~2 of the table ~1 cannot be read"
constexpr int kFilePagesUnreadable = 25608;     // "pages ~1 of the file cannot be read"
constexpr int kFileDamaged = 25609;             // "the file is damaged in a place no table names"
constexpr int kForeignTable = 25610;            // "the table ~1 is not one of the program's"
constexpr int kForeignColumn = 25611;           // "the column ~2 of the table ~1 is not one of the program's"
constexpr int kColumnRedefined = 25612;         // "the column ~2 of the table ~1 is not defined as ..."
constexpr int kTableRedefined = 25613;          // "the table ~1 is not defined as the program defines it"
constexpr int kForeignIndex = 25614;            // "the index ~2 on the table ~1 is not one of the program's"
constexpr int kIndexRedefined = 25615;          // "the index ~2 of the table ~1 is not defined as ..."
constexpr int kForeignTrigger = 25616; // "the trigger ~2 on the table ~1 is not one of the program's ..."
constexpr int kForeignView = 25617;    // "the view ~1 is not one of the program's"
constexpr int kPageRange = 25618;         // "~1-~2": a run of page numbers
constexpr int kPageListSeparator = 25619; // ", " between page numbers and runs
constexpr int kMoreDamage = 25620;        // "...": further findings not named
// Why a log database cannot be opened or read, other than another program
// holding it or the system's words for its error.
constexpr int kFileGone = 25631;     // "the file is no longer there (moved, renamed or deleted)"
constexpr int kNoReasonGiven = 25632; // "the system gave no reason"
// Something other than the file its check read is at the database's path.
constexpr int kFolderInItsPlace = 25633;   // "a folder has been put at its path in its place"
constexpr int kOtherFileInItsPlace = 25634; // "another file has been put at its path in its place"
// A write to the database at a path that no longer holds the file its check
// read: "~1 is no longer the log database the program checked: ~2"
constexpr int kNotTheFileChecked = 25635;
// A write to a database the program let go of: "the program let go of the
// log database ~1 when its check answered; nothing is written to it"
constexpr int kDatabaseLetGo = 25636;

// Downloading, the FRAM listing and the automatic mode.
constexpr int kUnreadNotErased = 25551;    // "the unread blocks could not be erased in the image"
constexpr int kCancelledAtBlock = 25552;   // "cancelled at block ~1"
constexpr int kBlockTimedOut = 25553;      // "block ~1 timed out"
constexpr int kBlockNotStored = 25554;     // "block ~1 not stored"
constexpr int kImageNotCreated = 25555;    // "the image file could not be created"
constexpr int kBlocksOutsideImage = 25556; // "block range ~1..~2 outside the image"
constexpr int kDownloadEndedEarly = 25557; // "download ended early"
constexpr int kListingNotCreated = 25558;  // "the listing file could not be created"
constexpr int kPageNotRead = 25559;        // "page ~1 not read"
constexpr int kListingNotWritten = 25560;  // "the listing file ~1 could not be written: ~2"
constexpr int kNotReplaced = 25561;        // "~1 could not be replaced: ~2"
constexpr int kNoListingBeside = 25562;    // "no listing can be written beside ~1: ~2"
constexpr int kListingCut = 25563;         // "the listing ~1 was not written to its end"
constexpr int kDumpIncomplete = 25564;     // "the dump did not complete"
constexpr int kFileMissing = 25565;        // "~1 does not exist"
constexpr int kFileWrongSize = 25566;      // "~1 holds ~2 bytes, not ~3"
constexpr int kFileUnread = 25567;         // "~1 cannot be read: ~2"
constexpr int kNotStored = 25568;          // "not stored"
constexpr int kFileUnwritten = 25569;      // "~1 cannot be written: ~2"
constexpr int kRenameFailed = 25570;       // "Rename failed: ~1 (~2)"
constexpr int kNameWithoutDat = 25571;     // "the name holds no .DAT"
constexpr int kFileNotFound = 25572;       // "file not found"
constexpr int kFileExists = 25573;         // "~1 exists already"
constexpr int kBlockRefused = 25574;       // "MORVEX refused the read of block ~1"
constexpr int kPermissionDenied = 25575;   // "Permission denied" (a file the user may not write)
// The system's words for other errors it gives when a file cannot be
// written: glibc's English, and Japanese in the glossary's terms (読み取り
// 専用, フォルダ, 空き容量).
constexpr int kNoSpace = 25576;            // "No space left on device" (ENOSPC)
constexpr int kReadOnlyFileSystem = 25577; // "Read-only file system" (EROFS)
constexpr int kNotPermitted = 25578;       // "Operation not permitted" (EPERM)
constexpr int kInputOutputError = 25579;   // "Input/output error" (EIO)
constexpr int kQuotaExceeded = 25580;      // "Disk quota exceeded" (EDQUOT)
constexpr int kFileTooLarge = 25581;       // "File too large" (EFBIG)
constexpr int kNoSuchFile = 25584;         // "No such file or directory" (ENOENT)
// The system's words for the other errors a file, a folder, a disk or a
// lock meets, in glibc's English and the glossary's Japanese (フォルダ, never
// ディレクトリ).
constexpr int kNotAFolder = 25700;               // "Not a directory" (ENOTDIR)
constexpr int kIsAFolder = 25701;                // "Is a directory" (EISDIR)
constexpr int kNoLocks = 25702;                  // "No locks available" (ENOLCK)
constexpr int kNotConnected = 25703;             // "Transport endpoint is not connected" (ENOTCONN)
constexpr int kExists = 25704;                   // "File exists" (EEXIST)
constexpr int kNameTooLong = 25705;              // "File name too long" (ENAMETOOLONG)
constexpr int kTooManyLinkLevels = 25706;        // "Too many levels of symbolic links" (ELOOP)
constexpr int kBusy = 25707;                     // "Device or resource busy" (EBUSY)
constexpr int kFileBusy = 25708;                 // "Text file busy" (ETXTBSY)
constexpr int kTooManyOpenFiles = 25709;         // "Too many open files" (EMFILE)
constexpr int kTooManyOpenFilesInSystem = 25710; // "Too many open files in system" (ENFILE)
constexpr int kNoMemory = 25711;                 // "Cannot allocate memory" (ENOMEM)
constexpr int kStaleHandle = 25712;              // "Stale file handle" (ESTALE)
constexpr int kTemporarilyUnavailable = 25713;   // "Resource temporarily unavailable" (EAGAIN)
constexpr int kNoDeviceOrAddress = 25714;        // "No such device or address" (ENXIO)
constexpr int kNoDevice = 25715;                 // "No such device" (ENODEV)
constexpr int kTimedOut = 25716;                 // "Connection timed out" (ETIMEDOUT)
constexpr int kInvalidArgument = 25717;          // "Invalid argument" (EINVAL)
constexpr int kBadDescriptor = 25718;            // "Bad file descriptor" (EBADF)
constexpr int kInterrupted = 25719;              // "Interrupted system call" (EINTR)
constexpr int kCrossDevice = 25720;              // "Invalid cross-device link" (EXDEV)
constexpr int kFolderNotEmpty = 25721;           // "Directory not empty" (ENOTEMPTY)
constexpr int kTooManyLinks = 25722;             // "Too many links" (EMLINK)
constexpr int kNotSupported = 25723;             // "Operation not supported" (EOPNOTSUPP)
constexpr int kDeadlockAvoided = 25724;          // "Resource deadlock avoided" (EDEADLK)
constexpr int kValueTooLarge = 25725;            // "Value too large for defined data type" (EOVERFLOW)
constexpr int kNotImplemented = 25726;           // "Function not implemented" (ENOSYS)
constexpr int kConnectionReset = 25728;          // "Connection reset by peer" (ECONNRESET)
constexpr int kOtherSystemError = 25729;         // "system error ~1": any other error, by its number
// "the database rolled the whole transaction back after a failure"
constexpr int kTransactionEnded = 25583;
// "line ~1 of the file is not in the form this program writes it in"
constexpr int kSideFileLineBad = 25590;
// "it holds no entry for this image, which may have been changed or replaced ..."
constexpr int kSideFileNamesOtherImages = 25591;

} // namespace CauseTexts
