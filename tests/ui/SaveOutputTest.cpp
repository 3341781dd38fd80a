// Copy and Save: the box's text, exactly, on the clipboard and in the file.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CaseName.h"
#include "LocaleScope.h"
#include "LookupFixture.h"
#include "platform/core/LocalTime.h"
#include "platform/dialog/SaveFileDialog.h"
#include "whois/rdap/RdapBootstrapCache.h"
#include "whois/rdap/RdapClock.h"

namespace {

// The bytes are read without text translation, so CR LF pairs compare as they stand. A file that
// cannot be opened gives a marker and not an empty string; EmptyBoxGivesAnEmptyFile relies on this
// to tell an empty file from none at all.
std::string FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll().toStdString();
}

// Gives each test a temporary folder as the process's current directory, so a bare name typed into
// the prompt lands there and InFolder finds it again. The current directory belongs to the whole
// process, so tests built on this fixture cannot share a process in parallel.
class SaveTest : public LookupTest {
  protected:
    void SetUp() override {
        LookupTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The prompt starts in the current directory.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path().toStdString());
    }
    void TearDown() override {
        // Leave the folder first: QTemporaryDir deletes it when the fixture is destroyed, after
        // TearDown, and the process must not be standing in it by then.
        std::filesystem::current_path(previous);
        // The prepared prompt answer and the pinned time live outside the fixture, so they would
        // carry over into the next test if they were not taken back here.
        FileDialogSeam::Clear();
        SetLocalTimeForTesting(std::nullopt);
        LookupTest::TearDown();
    }

    QString InFolder(const QString& name) const { return folder.filePath(name); }

    // The answer must be set before the click, because the click runs the whole save: callers read
    // the file as soon as this returns.
    void SaveAs(const std::wstring& typedName) {
        FileDialogSeam::SetNextFileName(typedName);
        Click(*dlg, IDC_BUTTON_SAVE);
    }

    // Runs one lookup of a server that sends reply.
    void LookUp(const std::string& reply) {
        server = std::make_unique<FakeWhoisServer>(ServerScript::Reply(reply));
        routes.Route(kRoot, *server);
        TypeQuery("example.com");
        Click(*dlg, IDC_BUTTON_WHOIS);
        // A fatal assertion leaves only this helper. After a timeout the test is marked failed,
        // but the caller still goes on to its save and comparisons.
        ASSERT_TRUE(WaitForIdle());
    }

    QTemporaryDir folder;
    std::filesystem::path previous;
    std::unique_ptr<FakeWhoisServer> server;
};

TEST_F(SaveTest, PromptOffersTheTimeStampedNameTheLogTypeAndTheCurrentFolder) {
    // Month, day, hour, minute and second are all single digits, so the expected name also proves
    // the zero padding: 3, 7, 9, 5, 3 become 03-07 (09-05-03).
    SetLocalTimeForTesting(LocalTime{2024, 3, 7, 9, 5, 3});
    FileDialogSeam::SetNextCanceled();
    Click(*dlg, IDC_BUTTON_SAVE);
    // The options are recorded even though the prompt is cancelled, which lets the test inspect
    // them without writing a file.
    const std::optional<SaveFileOptions> options = FileDialogSeam::LastOptions();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->fileName, L"Pellmar 2024-03-07 (09-05-03).log");
    EXPECT_EQ(options->filterName, L"Tarnby Log Files (*.log)");
    EXPECT_EQ(options->filterPattern, L"*.log");
    // The default extension differs from the offered type on purpose of the check: the type
    // filters on *.log, while a name typed without an extension gets txt, as the TypedName cases
    // show.
    EXPECT_EQ(options->defaultExtension, L"txt");
    EXPECT_EQ(QDir(QString::fromStdWString(options->initialFolder)), QDir(folder.path()));
    EXPECT_TRUE(QDir(folder.path()).isEmpty()) << "a cancelled prompt wrote a file";
}

struct SavedReplyCase {
    const char* name;
    std::string reply;
    std::string file;  // the whole file
};

class SavedReply : public SaveTest, public testing::WithParamInterface<SavedReplyCase> {};

// The first comparison pins the exact bytes, the second ties Save to Copy: both must give the same
// text for the same box.
TEST_P(SavedReply, FileHoldsTheBoxTextWithItsLineBreaksAsTheyStand) {
    LookUp(GetParam().reply);
    SaveAs(L"out.log");
    EXPECT_EQ(FileBytes(InFolder("out.log")), GetParam().file);
    EXPECT_EQ(FileBytes(InFolder("out.log")), CopiedTranscript());
}

// A reply is split at LF alone and each piece ends in CR LF. "a\nb\n" makes three pieces, the last
// one empty, hence the blank line at the end. A CR sent by the server stays part of its piece, so
// "a\r\n" becomes "a\r\r\n". The percent reply has no LF and is a single piece; its %s and %d
// would be expanded if the text were ever used as a format.
INSTANTIATE_TEST_SUITE_P(Save, SavedReply,
                         testing::Values(SavedReplyCase{"LineFeeds", "a\nb\n",
                                                        Banner(kRoot) + "a\r\nb\r\n\r\n"},
                                         SavedReplyCase{"CarriageReturnLineFeeds", "a\r\nb\r\n",
                                                        Banner(kRoot) + "a\r\r\nb\r\r\n\r\n"},
                                         SavedReplyCase{"PercentSignsStayLiteral", "100%s %d%%",
                                                        Banner(kRoot) + "100%s %d%%\r\n"}),
                         CaseName());

struct TypedNameCase {
    const char* name;
    std::wstring typed;
    QString written;
};

class TypedName : public SaveTest, public testing::WithParamInterface<TypedNameCase> {};

// FileBytes returns its marker when the expected name does not exist, so one comparison checks
// both the name written and the contents.
TEST_P(TypedName, DefaultExtensionOnlyForANameWithoutOne) {
    dlg->AppendOutput("line");
    SaveAs(GetParam().typed);
    EXPECT_EQ(FileBytes(InFolder(GetParam().written)), "line\r\n");
}

INSTANTIATE_TEST_SUITE_P(Save, TypedName,
                         testing::Values(TypedNameCase{"NoExtension", L"notes", "notes.txt"},
                                         TypedNameCase{"LogExtension", L"notes.log", "notes.log"},
                                         TypedNameCase{"OtherExtension", L"notes.md", "notes.md"}),
                         CaseName());

// Characters from U+00A0 to U+00FF (the C1 controls below them are shown as
// marks), whether the server sent them as UTF-8 or as ISO 8859-1, are written in the locale's code
// page: two bytes each in UTF-8, never the single ISO 8859-1 byte the box might hold them as.
struct LocaleFileCase {
    const char* name;
    const char* locale;
    std::string reply;
    std::string line;  // the reply's line in the file
};

class SavedInLocale : public SaveTest, public testing::WithParamInterface<LocaleFileCase> {};

TEST_P(SavedInLocale, FileHoldsTheLineInTheLocaleCodePage) {
    // The scope lasts to the end of the test, so the reply is decoded and the file encoded under
    // the same locale. CharacterTheCodePageLacksBecomesQuestionMarkAndTheRestFollows covers a
    // change of locale between the two.
    LocaleScope locale(GetParam().locale);
    ASSERT_TRUE(locale.ok());
    LookUp(GetParam().reply);
    SaveAs(L"out.log");
    EXPECT_EQ(FileBytes(InFolder("out.log")), Banner(kRoot) + GetParam().line + "\r\n");
}

// Byte E9 alone is not valid UTF-8, so it is read as ISO 8859-1, U+00E9, and written as C3 A9; the
// reply that already holds C3 A9 gives the same file. In the C locale each such character becomes
// one question mark. The literals are split before "caf" because c, a and f are hex digits and
// would otherwise be taken into the \xa0 escape.
INSTANTIATE_TEST_SUITE_P(Save, SavedInLocale,
                         testing::Values(LocaleFileCase{"Latin1ReplyInUtf8Locale", "C.UTF-8",
                                                        "\xa1\xa0"
                                                        "caf\xe9\xff",
                                                        "\xc2\xa1\xc2\xa0"
                                                        "caf\xc3\xa9\xc3\xbf"},
                                         LocaleFileCase{"Utf8ReplyInUtf8Locale", "C.UTF-8",
                                                        "\xc2\xa1\xc2\xa0"
                                                        "caf\xc3\xa9\xc3\xbf",
                                                        "\xc2\xa1\xc2\xa0"
                                                        "caf\xc3\xa9\xc3\xbf"},
                                         LocaleFileCase{"Latin1ReplyInAsciiLocale", "C",
                                                        "caf\xe9\xff", "caf??"}),
                         CaseName());

// The toolkit's own prompt, as offered by Save: driven from inside its loop
// by a timer, since it runs one of its own. A question about replacing a file
// would be a box of its own; it is counted and refused.
struct RealPromptCase {
    const char* name;
    const char* existing;  // a file already there, or nullptr
    QString typed;
    QString written;
};

class RealPrompt : public SaveTest, public testing::WithParamInterface<RealPromptCase> {};

TEST_P(RealPrompt, OffersTheLogTypeAndTheStampedNameAndAsksNothing) {
    // With no prepared answer the click opens the real prompt, which the timer below has to
    // operate.
    FileDialogSeam::Clear();
    SetLocalTimeForTesting(LocalTime{2024, 3, 7, 9, 5, 3});
    if (GetParam().existing) {
        // The temporary stream is closed at the end of this statement, so the old contents are on
        // disk before the prompt opens.
        std::ofstream(InFolder(GetParam().existing).toStdString(), std::ios::binary) << "old";
    }
    dlg->AppendOutput("line");

    QStringList filters;
    QString offered;
    QString offeredFolder;
    // Starts at the failing value: only a prompt that was really examined can turn it to false.
    bool confirmsOverwrite = true;
    int questions = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    // The click further down does not return until the prompt closes, so everything done to the
    // prompt happens in this handler, called from the prompt's own event loop. It writes its
    // findings to the locals above, which are checked once the click is over.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            // Refusing the box keeps a replace question from blocking the run; the count makes the
            // test fail afterwards. The handler returns at once, since closing a box may change
            // the windows this loop is walking through.
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                ++questions;
                box->reject();
                return;
            }
            auto* prompt = qobject_cast<QFileDialog*>(widget);
            if (!prompt) continue;
            if (clock.elapsed() > 10000) {
                prompt->reject();  // the test fails below instead of hanging
                return;
            }
            // Runs for the first prompt seen and not again, because offered is filled here. That
            // guard matters when accept() leaves the prompt open: later ticks then leave it alone
            // until the time limit rejects it. What the prompt offers has to be read before
            // selectFile replaces it with the typed name.
            if (offered.isEmpty()) {
                filters = prompt->nameFilters();
                offered = prompt->selectedFiles().value(0);
                offeredFolder = prompt->directory().absolutePath();
                confirmsOverwrite = !prompt->testOption(QFileDialog::DontConfirmOverwrite);
                prompt->selectFile(GetParam().typed);
                // accept() is protected in the prompt, public in its base.
                static_cast<QDialog*>(prompt)->accept();
            }
        }
    });
    poll.start(5);
    Click(*dlg, IDC_BUTTON_SAVE);
    poll.stop();

    ASSERT_FALSE(offered.isEmpty()) << "the prompt never showed";
    EXPECT_EQ(filters, QStringList{"Tarnby Log Files (*.log)"});
    EXPECT_EQ(QFileInfo(offered).fileName(), "Pellmar 2024-03-07 (09-05-03).log");
    EXPECT_EQ(QDir(offeredFolder), QDir(folder.path()));
    EXPECT_FALSE(confirmsOverwrite);
    EXPECT_EQ(questions, 0);
    // Also fails when the prompt was rejected by the time limit, because then no "line" was
    // written.
    EXPECT_EQ(FileBytes(InFolder(GetParam().written)), "line\r\n");
}

INSTANTIATE_TEST_SUITE_P(Save, RealPrompt,
                         testing::Values(RealPromptCase{"NameWithoutExtensionGetsTxt", nullptr,
                                                        "notes", "notes.txt"},
                                         RealPromptCase{"ExistingFileReplacedWithoutAQuestion",
                                                        "old.log", "old.log", "old.log"}),
                         CaseName());

TEST_F(SaveTest, ExistingFileIsReplacedWithoutAQuestion) {
    {
        // The inner scope closes the stream, so all 1000 bytes are in the file before the save.
        // The new text is 7 bytes long; overwriting without cutting the file would leave 993 old
        // ones behind it.
        std::ofstream existing(InFolder("out.log").toStdString(), std::ios::binary);
        existing << std::string(1000, 'x');
    }
    dlg->AppendOutput("short");
    SaveAs(L"out.log");
    EXPECT_EQ(FileBytes(InFolder("out.log")), "short\r\n");
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(SaveTest, EmptyBoxGivesAnEmptyFile) {
    SaveAs(L"empty.log");
    EXPECT_EQ(FileBytes(InFolder("empty.log")), "");
}

// The box keeps characters, not the bytes they came in. The two-byte and the three-byte sequence
// are decoded under UTF-8 as one character each, so the save in the C locale writes two question
// marks, not five.
TEST_F(SaveTest, CharacterTheCodePageLacksBecomesQuestionMarkAndTheRestFollows) {
    {
        const LocaleScope utf8("C.UTF-8");
        ASSERT_TRUE(utf8.ok());
        dlg->AppendOutput("%s", "caf\xc3\xa9 \xe2\x9c\x93 end");
        dlg->AppendOutput("next line");
    }
    SaveAs(L"ascii.log");  // saved in the C locale: ASCII only
    EXPECT_EQ(FileBytes(InFolder("ascii.log")), "caf? ? end\r\nnext line\r\n");
    EXPECT_TRUE(shownBoxes.empty());
}

struct UnwritableCase {
    const char* name;
    // Makes the obstacle in the folder; returns the name to type.
    std::function<std::wstring(const QTemporaryDir&)> arrange;
    // The system's own text for the error, which ends the message after the file name.
    std::wstring reason;
};

class UnwritableFile : public SaveTest, public testing::WithParamInterface<UnwritableCase> {};

// The name is typed relative to the current folder, but the message must show the absolute path.
// Exactly one box may appear, and the window must survive the failure.
TEST_P(UnwritableFile, ErrorBoxNamesTheFileAndTheReason) {
    dlg->AppendOutput("%s", std::string(100000, 'x').c_str());
    const std::wstring typed = GetParam().arrange(folder);
    SaveAs(typed);
    const std::wstring path =
        QDir(folder.path()).absoluteFilePath(QString::fromStdWString(typed)).toStdWString();
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text,
              L"Could not save the output to \"" + path + L"\":\n" + GetParam().reason);
    EXPECT_TRUE(dlg->IsWindowAlive());
}

INSTANTIATE_TEST_SUITE_P(Save, UnwritableFile,
                         testing::Values(UnwritableCase{"FolderOfThatName",
                                                        [](const QTemporaryDir& d) {
                                                            // A folder already holds the chosen name, so no
                                                            // regular file can be put in its place.
                                                            QDir(d.path()).mkdir("taken.log");
                                                            return std::wstring(L"taken.log");
                                                        },
                                                        L"Is a directory"},
                                         UnwritableCase{"MissingFolder",
                                                        [](const QTemporaryDir&) {
                                                            return std::wstring(
                                                                L"no-such-folder/out.log");
                                                        },
                                                        L"No such file or directory"}),
                         CaseName());

// A full disk: the bytes do not fit. The old file must come through whole,
// and no half-written file may be left beside it. Run on a small file system
// of its own by tarnby_save_small_disk (tests/support/run_on_small_disk.sh).
TEST_F(SaveTest, FullDiskKeepsTheOldFileAndSaysWhy) {
    // Set by the script that mounts the small file system; without it the test skips, as filling
    // an ordinary disk is no option.
    const char* disk = std::getenv("TARNBY_SMALL_DISK");
    if (!disk) GTEST_SKIP() << "needs the small file system of run_on_small_disk.sh";
    const QDir small(QString::fromLocal8Bit(disk));
    const QString target = small.filePath("out.log");
    {
        std::ofstream old(target.toStdString(), std::ios::binary);
        old << "old contents\n";
    }
    dlg->AppendOutput("%s", std::string(100000, 'x').c_str());  // more than the disk holds
    // An absolute path, since the current directory is the temporary folder and not the small
    // disk.
    SaveAs(target.toStdWString());
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text, L"Could not save the output to \"" + target.toStdWString() +
                                      L"\":\nNo space left on device");
    const std::string left = FileBytes(target);
    // Compared inside EXPECT_TRUE so that a failure reports a size and does not print up to 100000
    // characters.
    EXPECT_TRUE(left == "old contents\n") << "the old file now holds " << left.size() << " bytes";
    // Hidden entries are listed too, so a leftover temporary file with a leading dot would be
    // noticed. The small file system has to be empty when the test starts, or the list could not
    // be this one name.
    EXPECT_EQ(small.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"out.log"});
}

TEST_F(SaveTest, ReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsualOnes) {
    const QString existing = InFolder("kept.log");
    std::ofstream(existing.toStdString(), std::ios::binary) << "old";
    // 0640 differs from what a new file gets under the common mask 022, namely 0644, so a
    // replacement that simply took the defaults would show.
    ASSERT_EQ(chmod(existing.toLocal8Bit().constData(), 0640), 0);
    dlg->AppendOutput("line");
    SaveAs(L"kept.log");
    SaveAs(L"new.log");

    struct stat status {};
    // lstat does not follow links, so the check for a regular file is about the name itself and
    // not about something it points to.
    ASSERT_EQ(lstat(existing.toLocal8Bit().constData(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(FileBytes(existing), "line\r\n");
    // umask can only be read by setting it: the first call returns the current mask, the second
    // puts it back. With a mask of 022 the new file must have 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    umask(mask);
    ASSERT_EQ(lstat(InFolder("new.log").toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~mask);
    EXPECT_TRUE(shownBoxes.empty());
}

// A symbolic link under the chosen name: the link makes way for the new file,
// and nothing is written where it pointed, whatever is there.
struct LinkCase {
    const char* name;
    const char* pointsTo;  // relative to the folder, or absolute
    bool makeFile;         // whether a file is there, holding "elsewhere"
};

class SavedOverLink : public SaveTest, public testing::WithParamInterface<LinkCase> {};

TEST_P(SavedOverLink, LinkIsReplacedByTheFileAndNeverWrittenThrough) {
    // A relative entry is resolved against the folder; an absolute one such as /dev/full comes
    // back unchanged.
    const QString pointsTo = QDir(folder.path()).absoluteFilePath(GetParam().pointsTo);
    if (GetParam().makeFile) std::ofstream(pointsTo.toStdString(), std::ios::binary) << "elsewhere";
    ASSERT_TRUE(QFile::link(pointsTo, InFolder("out.log")));
    dlg->AppendOutput("line");
    SaveAs(L"out.log");

    EXPECT_TRUE(shownBoxes.empty());
    // isSymLink looks at the name itself, so it tells a replaced link from one that was followed.
    // The contents alone would not: read through a surviving link they could be the same.
    EXPECT_FALSE(QFileInfo(InFolder("out.log")).isSymLink());
    EXPECT_EQ(FileBytes(InFolder("out.log")), "line\r\n");
    if (GetParam().makeFile) {
        EXPECT_EQ(FileBytes(pointsTo), "elsewhere");
    } else if (!pointsTo.startsWith("/dev/")) {
        EXPECT_FALSE(QFileInfo::exists(pointsTo)) << "the save went through the link";
    }
}

INSTANTIATE_TEST_SUITE_P(Save, SavedOverLink,
                         testing::Values(LinkCase{"LinkToAFile", "elsewhere.txt", true},
                                         LinkCase{"LinkToAMissingFile", "missing.txt", false},
                                         // Writing through gave "no space left".
                                         LinkCase{"LinkToTheFullDevice", "/dev/full", false}),
                         CaseName());

// Another user's link may lead anywhere that user chose: the save is refused
// and the link and its file stay as they were.
TEST_F(SaveTest, AnotherUsersLinkIsRefused) {
    const QString pointsTo = InFolder("elsewhere.txt");
    std::ofstream(pointsTo.toStdString(), std::ios::binary) << "elsewhere";
    const QString link = InFolder("out.log");
    ASSERT_TRUE(QFile::link(pointsTo, link));
    // Any user id but the test's own will do; the second number is for a run that already has the
    // first.
    const uid_t stranger = geteuid() == 65534 ? 65533 : 65534;
    // lchown changes the owner of the link and leaves its target alone, so the link is the only
    // thing here that belongs to someone else.
    if (lchown(link.toLocal8Bit().constData(), stranger, stranger) != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    dlg->AppendOutput("line");
    SaveAs(L"out.log");

    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text, L"Could not save the output to \"" + link.toStdWString() +
                                      L"\":\nOperation not permitted");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes(pointsTo), "elsewhere");
}

// --- the RDAP replies as received -------------------------------------------------

constexpr char kRdapBootstrap[] =
    R"({"version": "1.0", "services": [[["test"], ["https://rdap.test.example/"]]]})";
// Where the bootstrap leads for shop.test: the base address listed for "test" followed by
// domain/shop.test. The two must be changed together, or the request falls through to the
// registrar's reply in the fixture.
constexpr char kRegistryUrl[] = "https://rdap.test.example/domain/shop.test";
constexpr char kRegistrarUrl[] = "https://rdap.registrar.example/domain/shop.test";
// The registry's record, linking to the registrar's.
const std::string kRegistryRecord = std::string(R"({"objectClassName": "domain",
  "ldhName": "shop.test", "links": [{"rel": "related", "type": "application/rdap+json",
  "href": ")") + kRegistrarUrl + R"("}]})";
// What a broken registrar sends: no JSON, and a byte that is no UTF-8.
const std::string kRegistrarPage = "<html>caf\xe9</html>";

// Plays the whole RDAP chain without a network: the bootstrap names the registry, the registry's
// record links to the registrar, and the registrar answers with an error page. One lookup
// therefore makes three HTTPS requests, two of them for records.
class RdapRepliesSaveTest : public SaveTest {
  protected:
    void SetUp() override {
        // Must come first: the base SetUp installs its own seams and turns RDAP off, and the calls
        // below replace both settings.
        SaveTest::SetUp();
        ExchangeSeams seams;
        seams.resolve = [](const std::string&) {
            // A successful answer holding no address, as opposed to nullopt: there is no port 43
            // server to connect to.
            return std::optional<AddressList>(AddressList{});
        };
        seams.httpsGet = [](const std::string& url) {
            HttpsReply reply;
            reply.outcome = HttpsOutcome::Ok;
            reply.status = 200;
            reply.contentType = "application/rdap+json";
            if (url == kRdapBootstrapUrl) {
                reply.body = kRdapBootstrap;
            } else if (url == kRegistryUrl) {
                reply.body = kRegistryRecord;
            } else {
                reply.status = 503;
                reply.contentType = "text/html; charset=iso-8859-1";
                reply.body = kRegistrarPage;
            }
            return reply;
        };
        dlg->SetExchangeSeamsForTesting(seams);
        dlg->SetRdapForTesting(true);
        // The bootstrap is kept beyond a single window, so it is dropped before and after each
        // test to make every one start by fetching it.
        ResetRdapBootstrapForTesting();
        SetRdapClockForTesting(1784023361);  // 2026-07-14 10:02:41 UTC
    }
    void TearDown() override {
        SetRdapClockForTesting(std::nullopt);
        ResetRdapBootstrapForTesting();
        SaveTest::TearDown();
    }

    // Every file type the next prompt offers, the first first.
    std::vector<std::wstring> OfferedTypes() {
        FileDialogSeam::SetNextCanceled();
        Click(*dlg, IDC_BUTTON_SAVE);
        std::vector<std::wstring> types;
        if (const std::optional<SaveFileOptions> options = FileDialogSeam::LastOptions()) {
            types.push_back(options->filterName);
            for (const SaveFileType& type : options->moreFileTypes) types.push_back(type.name);
        }
        return types;
    }

    void LookUpOverRdap() {
        TypeQuery("shop.test");
        Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
    }
};

const std::vector<std::wstring> kLogOnly{L"Tarnby Log Files (*.log)"};
const std::vector<std::wstring> kLogAndRdap{L"Tarnby Log Files (*.log)", L"RDAP replies (*.json)"};

// One object per RDAP request the box shows, bootstrap left out: valid JSON
// as itself, anything else as text with its exact bytes beside it.
TEST_F(RdapRepliesSaveTest, SavedAsReceivedWithoutTheBootstrap) {
    EXPECT_EQ(OfferedTypes(), kLogOnly);
    LookUpOverRdap();
    ASSERT_EQ(OfferedTypes(), kLogAndRdap);

    // Index 1 picks the RDAP type, and the name typed without an extension then gets .json where
    // the transcript would get .txt.
    FileDialogSeam::SetNextFileName(L"replies", 1);
    Click(*dlg, IDC_BUTTON_SAVE);

    EXPECT_TRUE(shownBoxes.empty());
    // With exceptions turned off a parse error gives a discarded value, which is no array, so the
    // next assertion fails and prints the file.
    const nlohmann::json saved =
        nlohmann::json::parse(FileBytes(InFolder("replies.json")), nullptr, false);
    ASSERT_TRUE(saved.is_array()) << FileBytes(InFolder("replies.json"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["url"], kRegistryUrl);
    EXPECT_EQ(saved[0]["status"], 200);
    EXPECT_EQ(saved[0]["contentType"], "application/rdap+json");
    EXPECT_EQ(saved[0]["received"], "2026-07-14T10:02:41Z");
    EXPECT_EQ(saved[0]["body"], nlohmann::json::parse(kRegistryRecord));
    EXPECT_FALSE(saved[0].contains("bodyBase64"));
    EXPECT_EQ(saved[1]["url"], kRegistrarUrl);
    EXPECT_EQ(saved[1]["status"], 503);
    EXPECT_EQ(saved[1]["contentType"], "text/html; charset=iso-8859-1");
    // Byte E9 is not valid UTF-8 here and JSON text must be, so the body shows U+FFFD (EF BF BD)
    // in its place.
    EXPECT_EQ(saved[1]["body"], "<html>caf\xef\xbf\xbd</html>");
    // The original 17 bytes, E9 included, in 24 base64 characters with one pad. The registry's
    // valid JSON carries no such field, as its body loses nothing.
    EXPECT_EQ(saved[1]["bodyBase64"], "PGh0bWw+Y2Fm6TwvaHRtbD4=");
}

// The plain transcript stays the first type and is saved as ever; Clear
// forgets the replies with the lines, and a later lookup's stand alone.
TEST_F(RdapRepliesSaveTest, TranscriptStaysTheDefaultAndClearForgetsTheReplies) {
    LookUpOverRdap();
    // No type index is given, so the transcript is written even though the RDAP type is on offer
    // as well.
    SaveAs(L"box.log");
    EXPECT_EQ(FileBytes(InFolder("box.log")), CopiedTranscript());

    Click(*dlg, IDC_BUTTON_CLEAR);
    EXPECT_EQ(OfferedTypes(), kLogOnly);
    LookUpOverRdap();
    LookUpOverRdap();
    FileDialogSeam::SetNextFileName(L"again.json", 1);
    Click(*dlg, IDC_BUTTON_SAVE);
    const nlohmann::json saved =
        nlohmann::json::parse(FileBytes(InFolder("again.json")), nullptr, false);
    ASSERT_TRUE(saved.is_array());
    // Replies add up over lookups until a Clear: had the first lookup's two been kept, there would
    // be 6.
    EXPECT_EQ(saved.size(), 4u) << "two lookups since the Clear, two replies each";
}

TEST_F(LookupTest, CopyOfAnEmptyBoxLeavesAnEmptyText) {
    // Fills the clipboard first, so the empty text can only come from the Copy and not from a
    // clipboard that was empty anyway.
    SetClipboardText(*dlg, "something else");
    EXPECT_EQ(CopiedTranscript(), "");
}

TEST_F(LookupTest, ClearEmptiesTheBox) {
    dlg->AppendOutput("one");
    dlg->AppendOutput("two");
    Click(*dlg, IDC_BUTTON_CLEAR);
    EXPECT_EQ(BoxText(), L"");
}

}  // namespace
