// Answers the program refuses before they can do harm, end to end: temperatures at or below
// absolute zero at every temperature prompt, report file names that would be cut or would
// replace the program's own input or output, answer lines too long to hold, and labels cut
// inside a character.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStop = "Stop - Program terminated.\n";
constexpr const char* kAbsoluteZero =
    " THE TEMPERATURE MUST LIE ABOVE ABSOLUTE ZERO, -273.15 DEGREES C.\n";

struct TemperaturePrompt {
    const char* mode;
    const char* before;  // the answers up to the prompt
    const char* prompt;
    const char* after;  // an accepted temperature, then the rest of the dialogue
};

// Every temperature prompt of every mode, in a dialogue that ends with a report on the screen.
constexpr TemperaturePrompt kTemperaturePrompts[] = {
    {"h2o", "A\n", " Enter homogenization temp.(deg c)   : ", "150\n3\nn\n"},
    {"co2", "A\n", " Enter homogenization temp.(deg c)  : ", "20\n3\nn\n"},
    {"hal", "A\nn\ni\n", "  Enter Temperature   :  ", "-5\n150\n3\nn\n"},
    {"hal", "A\nn\nn\n", "  Enter Temperature   :  ", "200\n250\n3\nn\n"},
    {"hal", "A\ny\n", "  WHAT IS IT? DEGREES C PLEASE  :  ", "5\n150\n3\nn\n"},
    {"hal", "A\nn\ni\n-5\n", " ENTER FINAL HOMOGENIZATION TEMP.  : ", "150\n3\nn\n"},
    {"chn", "A\n", " Enter temperature   :  ", "20\nl\n25\n0.3\nn\n3\nn\n"},
    {"chn", "A\n20\nl\n", " Enter temperature  : ", "25\n0.3\nn\n3\nn\n"},
    {"chm", "A\n", "  Now Enter Temperature(Deg C)  : ", "20\nl\n25\n0.3\n3\nn\n"},
    {"chm", "A\n20\nl\n", " Now Enter Temperature.(Deg C)  : ", "25\n0.3\n3\nn\n"},
};

TEST(AbsoluteZero, RefusedAtEveryTemperaturePromptBeforeTheModesOwnCheck) {
    // The typed value and how an echo would show it.
    const struct {
        const char* typed;
        const char* echo;
    } refused[] = {{"-273.15", "-273.1500000"}, {"-1000", "-1000.0000000"}};
    for (const TemperaturePrompt& t : kTemperaturePrompts) {
        for (const auto& v : refused) {
            SCOPED_TRACE(std::string(t.mode) + " at '" + t.prompt + "' with " + v.typed);
            const std::string accepted =
                std::string(t.after).substr(0, std::string(t.after).find('\n'));
            e2e::Run r = e2e::run_mode(t.mode, std::string(t.before) + v.typed + "\n" + t.after);
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_TRUE(r.out.ends_with(kStop));
            // The message, then the same prompt again; no echo and no other refusal.
            EXPECT_NE(r.out.find(t.prompt + std::string(v.typed) + "\n" + kAbsoluteZero + t.prompt +
                                 accepted + "\n"),
                      std::string::npos)
                << r.out;
            EXPECT_EQ(e2e::count_of(r.out, kAbsoluteZero), 1u);
            EXPECT_EQ(r.out.find(v.echo), std::string::npos);
            EXPECT_EQ(r.out.find("GIVES NO SALINITY"), std::string::npos);
        }
    }
}

struct FileNameCase {
    const char* name;
    std::string typed;    // the file-name answers, one per line
    const char* refusal;  // the message for the first one, or nullptr when it is taken
    std::string file;     // the file that gets the report
};

std::set<std::string> files_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& f : fs::directory_iterator(dir)) names.insert(f.path().filename().string());
    return names;
}

TEST(ReportFileName, NameThatWouldBeCutIsRefusedAndAskedAgain) {
    const std::string a40(40, 'a');
    const std::string too_long =
        " THE FILE NAME MUST NOT BE LONGER THAN 40 CHARACTERS.\n Enter output file name :  ";
    const FileNameCase cases[] = {
        {"41 characters", a40 + "b\nok.txt\n", too_long.c_str(), "ok.txt"},
        {"39 letters and a two-byte letter, 41 bytes", std::string(39, 'a') + "\xc3\xa9\nok.txt\n",
         too_long.c_str(), "ok.txt"},
        {"a NUL byte", std::string("ab\0cd", 5) + "\nok.txt\n",
         " THE FILE NAME MUST NOT HOLD A NUL CHARACTER.\n Enter output file name :  ", "ok.txt"},
        {"40 characters", a40 + "\n", nullptr, a40},
        {"38 characters and trailing blanks", std::string(38, 'c') + "     \n", nullptr,
         std::string(38, 'c')},
    };
    for (const FileNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        e2e::Run r = e2e::run_mode("h2o", "A\n150\n1\n" + c.typed + "n\n", dir.path());
        EXPECT_EQ(r.status, 0) << r.out;
        const std::string first = c.typed.substr(0, c.typed.find('\n'));
        const std::string prompt = " Enter output file name :  ";
        if (c.refusal != nullptr) {
            EXPECT_NE(r.out.find(prompt + first + "\n" + c.refusal + c.file + "\n"),
                      std::string::npos)
                << r.out;
        } else {
            EXPECT_NE(r.out.find(prompt + first + "\n  File entered   : " + e2e::pad40(c.file)),
                      std::string::npos)
                << r.out;
        }
        // Only the named file holds a report: nothing under a cut name, no temporaries.
        EXPECT_EQ(files_in(dir.path()), std::set<std::string>{c.file});
        EXPECT_NE(e2e::read_file(dir / c.file).find(" PROPERTIES AT THE HOMOGENIZATION"),
                  std::string::npos);
    }
}

TEST(ReportFileName, ReplacedFileIsSwappedWholeNotRewrittenInPlace) {
    // A second link to the old file still holds the old text: the new report was written
    // elsewhere and renamed over the name, so no moment showed a half report under it.
    e2e::TempDir dir;
    e2e::write_file(dir / "r.txt", "an older report\n");
    fs::create_hard_link(dir / "r.txt", dir / "old.txt");
    e2e::Run r = e2e::run_mode("h2o", "A\n150\n1\nr.txt\nn\n", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(e2e::read_file(dir / "r.txt").find(" PROPERTIES AT THE HOMOGENIZATION"),
              std::string::npos);
    EXPECT_EQ(e2e::read_file(dir / "old.txt"), "an older report\n");
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"old.txt", "r.txt"}));
}

TEST(ReportFileName, FileTheProgramReadsOrWritesIsRefusedAndAskedAgain) {
    // The answers come from ans.txt and the screen goes to s.txt, both in the run's folder;
    // a report under any name that leads to one of them would replace it.
    const std::string input_refused =
        " THE FILE IS THE INPUT OF THE PROGRAM: ENTER ANOTHER NAME.\n";
    const std::string output_refused =
        " THE FILE IS THE OUTPUT OF THE PROGRAM: ENTER ANOTHER NAME.\n";
    const struct {
        const char* name;
        const char* typed;
        const std::string& refusal;
    } cases[] = {
        {"the answers file", "ans.txt", input_refused},
        {"the screen's file", "s.txt", output_refused},
        {"the answers by another path", "./sub/../ans.txt", input_refused},
        {"a link to the screen's file", "link.txt", output_refused},
        {"/dev/stdout", "/dev/stdout", output_refused},
        {"/proc/self/fd/0", "/proc/self/fd/0", input_refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::TempDir dir;
        fs::create_directory(dir / "sub");
        fs::create_symlink("s.txt", dir / "link.txt");
        const std::string answers = "FI 1\n150\n1\n" + std::string(c.typed) + "\nok.txt\nn\n";
        e2e::write_file(dir / "ans.txt", answers);
        e2e::Options o;
        o.args = {"h2o"};
        o.cwd = dir.path();
        o.input_file = dir / "ans.txt";
        o.output_file = dir / "s.txt";
        const e2e::Run r = e2e::run_quardo("", o);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(e2e::read_file(dir / "ans.txt"), answers);
        // The whole dialogue is in s.txt: the refusal, the name asked again, the stop line.
        const std::string prompt = " Enter output file name :  ";
        EXPECT_NE(r.out.find(prompt + c.typed + "\n" + c.refusal + prompt + "ok.txt\n"),
                  std::string::npos)
            << r.out;
        EXPECT_TRUE(r.out.ends_with(kStop)) << r.out;
        EXPECT_NE(e2e::read_file(dir / "ok.txt").find(" PROPERTIES AT THE HOMOGENIZATION"),
                  std::string::npos);
        EXPECT_EQ(files_in(dir.path()),
                  (std::set<std::string>{"ans.txt", "link.txt", "ok.txt", "s.txt", "sub"}));
    }
}

TEST(AnswerLine, LongerThanItsFieldAndMarginIsRefusedAndAskedAgain) {
    // A line of ten megabytes where the temperature is asked: its first bytes are echoed,
    // the rest is dropped as it is read, and the same prompt comes again.
    const std::string prompt = " Enter homogenization temp.(deg c)   : ";
    const std::string digits(10u << 20, '7');
    e2e::Run r = e2e::run_mode("h2o", "A\n" + digits + "\n150\n3\nn\n");
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(prompt + std::string(256, '7') + "\n" +
                         " LINE 2 OF THE ANSWERS IS LONGER THAN 256 CHARACTERS AND IS REFUSED.\n" +
                         prompt + "150\n"),
              std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_LT(r.out.size(), std::size_t(100000));
    EXPECT_NE(r.out.find(" PROPERTIES AT THE HOMOGENIZATION"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with(kStop));
}

TEST(Label, CutAtACharacterBoundary) {
    // 39 letters and a two-byte letter: the 40-character field ends before that letter.
    e2e::TempDir dir;
    const std::string label = std::string(39, 'L') + "\xc3\xa9" + "X";
    e2e::Run r = e2e::run_mode("h2o", label + "\n150\n1\nr.txt\nn\n", dir.path());
    EXPECT_EQ(r.status, 0);
    const std::string field = std::string(39, 'L') + " ";
    EXPECT_NE(r.out.find(" String entered  : " + field + "\n"), std::string::npos) << r.out;
    EXPECT_NE(e2e::read_file(dir / "r.txt").find("\n " + field + "\n"), std::string::npos);
}

}  // namespace
