// The "h2o" mode on a real terminal: quardo runs inside a detached tmux session of its own,
// the answers are typed with send-keys and the screen is read back with capture-pane. Skips
// when tmux is not installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

bool tmux_installed() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// One tmux server on a socket name no other test uses, killed when the object goes.
class TmuxSession {
  public:
    TmuxSession() {
        static std::atomic<int> counter{0};
        socket_ = "quardo-h2o-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                  "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        // Where tmux keeps the socket of a -L name.
        const char* tmpdir = std::getenv("TMUX_TMPDIR");
        socket_path_ =
            std::filesystem::path(tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp") /
            ("tmux-" + std::to_string(::getuid())) / socket_;
    }
    ~TmuxSession() {
        tmux("kill-server");
        // The server leaves its socket file behind.
        std::filesystem::remove(socket_path_, ignored_);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Starts an 80 by 25 pane without status line that runs `command` in `dir`.
    bool start(const std::string& command, const std::string& dir) {
        bool started =
            tmux(
                "-f /dev/null set-option -g status off \\; set-option -g -q scroll-on-clear on "
                "\\; new-session -d -s h2o -x 80 -y 25 -c " +
                quoted(dir) + " " + quoted(command)) == 0;
        return started;
    }
    void type(const std::string& text) {
        tmux("send-keys -t h2o -l " + quoted(text));
        tmux("send-keys -t h2o Enter");
    }
    // The visible screen, one string per row (trailing blanks dropped by tmux).
    std::vector<std::string> screen() { return e2e::lines_of(output("capture-pane -p -t h2o")); }
    // The lines scrolled off into the history; a cleared screen goes there too.
    std::vector<std::string> history() {
        return e2e::lines_of(output("capture-pane -p -t h2o -S - -E -1"));
    }

    // Polls the screen until `ready` holds; false after the timeout.
    bool wait_for(const std::function<bool(const std::vector<std::string>&)>& ready,
                  std::chrono::seconds timeout = std::chrono::seconds(20)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (ready(screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    std::string prefix() const { return "env -u TMUX tmux -L " + socket_ + " "; }
    int tmux(const std::string& args) {
        return std::system((prefix() + args + " >/dev/null 2>&1").c_str());
    }
    std::string output(const std::string& args) {
        std::string out;
        FILE* p = ::popen((prefix() + args + " 2>/dev/null").c_str(), "r");
        if (p == nullptr) return out;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
        return out;
    }
    std::string socket_;
    std::filesystem::path socket_path_;
    std::error_code ignored_;
};

bool row_starts(const std::vector<std::string>& rows, std::size_t row, const std::string& text) {
    return row < rows.size() && rows[row].rfind(text, 0) == 0;
}

bool shows(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

// A wait condition: the screen shows `text` somewhere.
std::function<bool(const std::vector<std::string>&)> showing(const std::string& text) {
    return [text](const std::vector<std::string>& rows) { return shows(rows, text); };
}

std::string dump(const std::vector<std::string>& rows) {
    std::string s;
    for (std::size_t k = 0; k < rows.size(); ++k) s += std::to_string(k) + "|" + rows[k] + "\n";
    return s;
}

const std::string kHeading = " ENTER THE IDENTIFICATION LABEL FOR THIS INCLUSION";
const std::string kLabelPrompt = " Now enter inclusion label  :";
const std::string kTemperaturePrompt = " Enter homogenization temp.(deg c)   :";
const std::string kMenuFirst = "  Select one of the following";
const std::string kChoicePrompt = " Enter number   :";
const std::string kMoreData = " DO YOU HAVE MORE DATA ? (Y/N)";

TEST(H2oTerminal, ScreenLayoutUnderTmux) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    e2e::TempDir dir;
    TmuxSession tmux;
    // Something on the screen before the program starts, to see it cleared.
    ASSERT_TRUE(tmux.start(
        "printf 'LEFT ON THE SCREEN\\n'; exec env TERM=xterm " + quoted(QUARDO_BINARY) + " h2o",
        dir.path().string()));

    // A cleared screen: the headings on rows 0 and 1, the label prompt on row 2.
    ASSERT_TRUE(tmux.wait_for(showing(kLabelPrompt))) << dump(tmux.screen());
    std::vector<std::string> s = tmux.screen();
    EXPECT_EQ(s[0], kHeading) << dump(s);
    EXPECT_EQ(s[1], " PLEASE.NO MORE THAN 40 CHARACTERS(INCLUDING BLANKS)");
    EXPECT_EQ(s[2], kLabelPrompt);
    EXPECT_FALSE(shows(s, "LEFT ON THE SCREEN")) << dump(s);

    // The temperature prompt lands on row 5.
    tmux.type("TERMINAL ONE");
    ASSERT_TRUE(tmux.wait_for(showing(kTemperaturePrompt))) << dump(tmux.screen());
    s = tmux.screen();
    EXPECT_EQ(s[2], kLabelPrompt + " TERMINAL ONE");
    EXPECT_EQ(s[3], " String entered  : TERMINAL ONE");
    EXPECT_TRUE(row_starts(s, 5, kTemperaturePrompt)) << dump(s);

    // The menu starts on a cleared screen.
    tmux.type("150");
    ASSERT_TRUE(tmux.wait_for(showing(kChoicePrompt))) << dump(tmux.screen());
    s = tmux.screen();
    EXPECT_EQ(s[0], kMenuFirst) << dump(s);
    EXPECT_EQ(s[4], kChoicePrompt);
    EXPECT_FALSE(shows(s, kHeading)) << dump(s);
    EXPECT_FALSE(shows(s, "One Moment Please")) << dump(s);

    // The screen the menu cleared went to the history: there the wait notice stands 10 rows
    // below the heading, starting at column 30 (its free-form blank, then " One Moment...").
    std::vector<std::string> h = tmux.history();
    std::size_t top = h.size();
    for (std::size_t k = 0; k < h.size(); ++k)
        if (h[k] == kHeading) top = k;
    ASSERT_LT(top, h.size()) << dump(h);
    ASSERT_LT(top + 10, h.size()) << dump(h);
    EXPECT_TRUE(row_starts(h, top + 5, kTemperaturePrompt + " 150")) << dump(h);
    EXPECT_EQ(h[top + 10], std::string(30, ' ') + "  One Moment Please") << dump(h);

    // The report on the screen, then the more-data question; "y" starts the next inclusion
    // on a cleared screen.
    tmux.type("3");
    ASSERT_TRUE(tmux.wait_for(showing(kMoreData))) << dump(tmux.screen());
    EXPECT_TRUE(shows(tmux.screen(), "   1300.")) << dump(tmux.screen());
    tmux.type("y");
    // Wait for the new label prompt at its place, not for remnants of the old screen.
    ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& rows) {
        return row_starts(rows, 0, kHeading) && row_starts(rows, 2, kLabelPrompt);
    })) << dump(tmux.screen());
    s = tmux.screen();
    EXPECT_EQ(s[0], kHeading) << dump(s);
    EXPECT_EQ(s[2], kLabelPrompt);
    EXPECT_FALSE(shows(s, "1300.")) << dump(s);
    EXPECT_FALSE(shows(s, kMoreData)) << dump(s);
}

TEST(H2oTerminal, PromptAtAPositionedRowErasesWhatTheRowHeld) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    e2e::TempDir dir;
    TmuxSession tmux;
    ASSERT_TRUE(
        tmux.start("exec env TERM=xterm " + quoted(QUARDO_BINARY) + " h2o", dir.path().string()));
    ASSERT_TRUE(tmux.wait_for(showing(kLabelPrompt))) << dump(tmux.screen());
    // A label typed over three rows (2 to 4) puts its echo on row 5, where the temperature
    // prompt is placed next: the prompt must not leave the echo's tail behind it.
    tmux.type(std::string(20, 'a') + std::string(180, 'z'));
    ASSERT_TRUE(tmux.wait_for(showing(kTemperaturePrompt))) << dump(tmux.screen());
    std::vector<std::string> s = tmux.screen();
    EXPECT_EQ(s[5], kTemperaturePrompt) << dump(s);
    EXPECT_EQ(s[6], "") << dump(s);
}

TEST(H2oTerminal, WithoutTermTheScreenIsNotControlled) {
    if (!tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    e2e::TempDir dir;
    TmuxSession tmux;
    ASSERT_TRUE(tmux.start(
        "printf 'LEFT ON THE SCREEN\\n'; exec env -u TERM " + quoted(QUARDO_BINARY) + " h2o",
        dir.path().string()));
    ASSERT_TRUE(tmux.wait_for(showing(kLabelPrompt))) << dump(tmux.screen());
    tmux.type("NO TERM");
    ASSERT_TRUE(tmux.wait_for(showing(kTemperaturePrompt))) << dump(tmux.screen());
    // Nothing cleared, no cursor moved: the lines follow one another as written.
    std::vector<std::string> s = tmux.screen();
    EXPECT_EQ(s[0], "LEFT ON THE SCREEN") << dump(s);
    EXPECT_EQ(s[1], kHeading);
    EXPECT_EQ(s[3], kLabelPrompt + " NO TERM");
    EXPECT_EQ(s[4], " String entered  : NO TERM");
    EXPECT_EQ(s[5], kTemperaturePrompt);
}

}  // namespace
