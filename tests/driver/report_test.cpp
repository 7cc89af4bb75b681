// The destination menu and the report destinations.

#include "driver/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A missing file comes back as an empty string, so a comparison with
// the report fails instead of throwing.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A temporary folder that the test's files go into.
class ReportTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "quardo-report-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place. It therefore needs a writable
        // string, and dir_ can be set only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // File names are at most 40 characters: work inside the folder.
        old_cwd_ = fs::current_path();
        fs::current_path(dir_);
        report_.put("(1X,'REPORT LINE')");
        // 1X gives one blank and F7.0 sets 150 as "150." right-aligned in seven columns, so the
        // line is four blanks and "150.", as kReport expects.
        report_.put("(1X,F7.0)", {150.0f});
    }
    void TearDown() override {
        ::unsetenv("QUARDO_PRINTER");
        // The current folder belongs to the whole process. It is restored before the removal, so
        // that later tests do not start in a folder that is gone.
        fs::current_path(old_cwd_);
        std::error_code ec;
        // Owner rights are added back first, so that the folder can be listed and emptied. The
        // error code keeps a failed cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Runs the menu with the given answers; returns the screen.
    std::string run(const std::string& answers,
                    driver::MenuVariant variant = driver::MenuVariant::Standard) {
        // Each call gets fresh streams and a new console but shares report_, so lines a test has
        // added are included. When the answers run out, EndOfInput leaves through here and no
        // screen is returned.
        std::istringstream in(answers);
        std::ostringstream out;
        driver::Console con(in, out, true, false);
        driver::Session session{con};
        driver::OPENREPORT(session, report_, variant);
        return out.str();
    }
    std::string file(const std::string& name) { return name; }

    static constexpr const char* kMenu =
        "  Select one of the following \n"
        "  [ 1 ] Copy output to file   \n"
        "  [ 2 ] Send output to printer\n"
        "  [ 3 ] Display on screen     \n";
    const std::string kReport = " REPORT LINE\n    150.\n";
    fs::path dir_;
    fs::path old_cwd_;
    driver::Report report_;
};

TEST_F(ReportTest, ChoiceThreeShowsTheReportOnTheScreen) {
    // The answer is compared as a number: all five spellings read as 3. The screen shows the
    // answer as typed and then the value as read.
    for (const char* answer : {"3", "3.", "+3", "3.0", " 3"}) {
        SCOPED_TRACE(answer);
        std::string screen = run(std::string(answer) + "\n");
        EXPECT_EQ(screen, std::string(kMenu) + " Enter number   : " + answer +
                              "\n Value entered   :          3.0000000\n" + kReport);
    }
}

TEST_F(ReportTest, VariantMenuStillShowsTheReportOnTheScreen) {
    std::string screen = run("3\n", driver::MenuVariant::NoneOfTheAbove);
    EXPECT_NE(screen.find("  [ 3 ] None of the above     \n"), std::string::npos);
    EXPECT_EQ(screen.find("Display on screen"), std::string::npos);
    EXPECT_TRUE(screen.ends_with(kReport));
}

TEST_F(ReportTest, OtherChoicesAskForAFileName) {
    // Anything but exactly 3 or 2 leads to the file. 2.5 is not rounded or cut to the printer's 2,
    // and the empty answer and "abc" read as 0.
    for (const char* answer : {"1", "2.5", "0", "7", "", "-3", "abc"}) {
        SCOPED_TRACE(answer);
        std::string name = file("out.txt");
        std::string screen = run(std::string(answer) + "\n" + name + "\n");
        // The echo pads the name to 40 characters: "out.txt" has 7, so 33 blanks follow. The min
        // keeps the unsigned subtraction from wrapping for a name longer than 40.
        EXPECT_NE(screen.find(" Enter output file name :  " + name + "\n  File entered   : " +
                              name + std::string(40 - std::min<std::size_t>(40, name.size()), ' ')),
                  std::string::npos)
            << screen;
        EXPECT_EQ(slurp(name), kReport);
        // Removed so that the next answer has to write the file itself and cannot pass on this
        // one's output.
        fs::remove(name);
    }
}

TEST_F(ReportTest, ExistingFileIsReplaced) {
    std::string name = file("r.txt");
    { std::ofstream(name) << "an older and much longer report that must go\n"; }
    run("1\n" + name + "\n");
    // The old text is longer than the report, so writing over it without truncation would leave
    // its tail behind and fail here.
    EXPECT_EQ(slurp(name), kReport);
}

TEST_F(ReportTest, AllBlankNameIsAskedAgainAfterItsEcho) {
    std::string name = file("r.txt");
    std::string screen = run("1\n   \n" + name + "\n");
    EXPECT_NE(
        screen.find("  File entered   : " + std::string(40, ' ') + "\n Enter output file name :  "),
        std::string::npos);
    EXPECT_EQ(slurp(name), kReport);
}

TEST_F(ReportTest, UnwritableFileGivesAMessageAndTheMenuAgain) {
    // The two names fail at different stages. The missing folder stops the file from being
    // created, while /dev/full can be opened and refuses the data.
    for (std::string bad : {file("missing/folder/r.txt"), std::string("/dev/full")}) {
        SCOPED_TRACE(bad);
        std::string screen = run("1\n" + bad + "\n3\n");
        std::size_t msg = screen.find("\n REPORT NOT WRITTEN TO " + bad + ": ");
        ASSERT_NE(msg, std::string::npos) << screen;
        // The reason is named, then the menu comes again and the screen gets the report.
        EXPECT_NE(screen.find(bad == "/dev/full" ? "No space left on device"
                                                 : "No such file or directory"),
                  std::string::npos);
        // The search starts at the message, because the menu shown before the failed attempt would
        // match otherwise.
        EXPECT_NE(screen.find(kMenu, msg), std::string::npos);
        EXPECT_TRUE(screen.ends_with(kReport));
    }
}

TEST_F(ReportTest, ReadOnlyFolderGivesAMessage) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    fs::create_directory(dir_ / "ro");
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    std::string screen = run("1\n" + file("ro/r.txt") + "\n3\n");
    EXPECT_NE(screen.find("Permission denied"), std::string::npos);
}

TEST_F(ReportTest, PrinterPipesTheReportToTheCommand) {
    // An absolute path in single quotes, so that the shell takes it as one word and the result
    // does not depend on the command's current folder.
    std::string printed = (dir_ / "printed.txt").string();
    ::setenv("QUARDO_PRINTER", ("cat > '" + printed + "'").c_str(), 1);
    std::string screen = run("2\n");
    EXPECT_EQ(slurp(printed), kReport);
    // A printed report is not shown on the screen as well. After success nothing follows the echo
    // of the choice, neither a message nor a second menu.
    EXPECT_FALSE(screen.ends_with(kReport));
    EXPECT_TRUE(screen.ends_with(" Value entered   :          2.0000000\n"));
}

TEST_F(ReportTest, FailingPrinterGivesAMessageAndTheMenuAgain) {
    // In order: a non-zero exit, an unknown command, a shell killed after reading everything, and
    // two commands that exit with 0 but leave some or all of the report unread. The last two show
    // that the exit status alone does not decide.
    const char* commands[] = {"exit 3", "no-such-printer-command-quardo",
                              "cat >/dev/null; kill -9 $$", "true", "head -c 5 >/dev/null"};
    for (const char* cmd : commands) {
        SCOPED_TRACE(cmd);
        ::setenv("QUARDO_PRINTER", cmd, 1);
        std::string name = file("after.txt");
        std::string screen = run("2\n1\n" + name + "\n");
        std::size_t msg = screen.find(" REPORT NOT PRINTED: command '");
        ASSERT_NE(msg, std::string::npos) << screen;
        EXPECT_NE(screen.find(kMenu, msg), std::string::npos);
        EXPECT_EQ(slurp(name), kReport);  // the same report reaches the next choice
    }
}

TEST_F(ReportTest, PrinterThatReadsPartOfTheReportHasNotPrintedIt) {
    ::setenv("QUARDO_PRINTER", "head -c 5 >/dev/null", 1);
    const std::string screen = run("2\n3\n");
    // The message is longer than a line: the console goes on in the next after a blank.
    std::string joined = screen;
    // Undoes the wrapping by deleting each newline and the blank after it. Ordinary lines that
    // start with a blank are joined too, which does not disturb the search for the message.
    for (std::size_t at; (at = joined.find("\n ")) != std::string::npos;) joined.erase(at, 2);
    // kReport has 22 bytes, 13 in the first line and 9 in the second, so the message reads "only 5
    // of the 22 bytes".
    EXPECT_NE(joined.find("REPORT NOT PRINTED: command 'head -c 5 >/dev/null' read only 5 of the " +
                          std::to_string(kReport.size()) + " bytes of the report"),
              std::string::npos)
        << screen;
    EXPECT_TRUE(screen.ends_with(kReport));
}

TEST_F(ReportTest, PrinterThatStopsReadingDoesNotKillTheProgram) {
    // The command exits at once without reading; the report is larger than a pipe holds.
    ::setenv("QUARDO_PRINTER", "exit 0", 1);
    // Each line is 37 bytes with its blank and newline, so 4000 of them make about 148000 bytes,
    // more than the usual 65536 of a Linux pipe. Writing on after the reader has gone raises
    // SIGPIPE, whose default action would end the test program.
    for (int i = 0; i < 4000; ++i) report_.put("(1X,'A LONG REPORT LINE TO FILL THE PIPE')");
    std::string screen = run("2\n3\n");
    // A lost write is a failure, so the menu comes again and the screen gets the report.
    EXPECT_NE(screen.find(" REPORT NOT PRINTED: "), std::string::npos);
}

TEST_F(ReportTest, EndOfInputAtTheMenu) {
    EXPECT_THROW(run(""), driver::EndOfInput);
    // The choice is answered but the file name is not, so the end of input has to come through
    // from the second question as well.
    EXPECT_THROW(run("1\n"), driver::EndOfInput);
}

}  // namespace
