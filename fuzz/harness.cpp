/*
 * Runs the program's dialogues, its number reader and its layout writer on arbitrary bytes and
 * returns the first broken property as text, or an empty string. A dialogue gets a keyboard, a
 * screen and report destinations that live in memory; its screen text, exit status and count of
 * lines read are judged after it returns. The number reader and the writers are compared with
 * results worked out here in long double, from printf's exact digits, or by a second formatting
 * path. A guard object around the tested calls records floating-point exceptions, and must be gone
 * or stopped before arithmetic that should not count.
 */
#include "fuzz/harness.h"

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <vector>

#include "driver/freeform.h"
#include "driver/layout.h"
#include "driver/numfmt.h"
#include "driver/promptio.h"
#include "driver/quardo.h"
#include "driver/report.h"
#include "modes/registry.h"

namespace fuzz {
namespace {

// The screen of a finished run must end with exactly this text, newline included.
constexpr std::string_view kStopLine = "Stop - Program terminated.\n";
// The whole output expected before the stop line when the exit status is 2.
constexpr std::string_view kUnknownCodeLine = " screws vil\n";
// The end of the lines with which "h2o" and "co2" refuse an inclusion and end the dialogue.
constexpr std::string_view kRefusalEnd = "YOU CANNOT USE THIS PROGRAM";
// Inexact results and underflow are left out: ordinary rounding raises the inexact flag all the
// time.
constexpr int kCheckedExceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
// Floating-point exceptions count while every typed number lies in the range the modes are
// made for: temperatures from -50 to 1500 degrees C (the isochore tables run from -50 to
// 1300), volume fractions, menu choices. Outside it (a water homogenization at -76
// degrees C, a number of 39 digits) a mode computes as entered: its equations of state
// break down, and the report shows the asterisks of values that are not finite.
constexpr float kPlausibleLowest = -50.0f;
// Both limits are inclusive, and one typed number outside them ends the counting for the rest of
// the run.
constexpr float kPlausibleHighest = 1500.0f;

// Clears the floating-point flags, arms the traps when asked, and tells which of the
// checked exceptions were raised since (up to stop(), when that was called).
class FloatGuard {
  public:
    explicit FloatGuard(FloatChecks fp) : fp_(fp) {
        // Flags are sticky, so those left by earlier code are cleared first; otherwise they would
        // be blamed on the code under test.
        std::feclearexcept(FE_ALL_EXCEPT);
        // With traps armed the offending instruction itself raises SIGFPE, so the process stops at
        // the culprit instead of reporting it afterwards through raised().
        if (fp_ == FloatChecks::Trap) ::feenableexcept(kCheckedExceptions);
    }
    // Disarming here covers early returns and exceptions: traps must not stay on for the code that
    // runs after the guard.
    ~FloatGuard() { disarm(); }
    // A copy would switch the traps off at its own end while the first guard still counted on
    // them.
    FloatGuard(const FloatGuard&) = delete;
    FloatGuard& operator=(const FloatGuard&) = delete;

    /// Stops checking: what is raised from here on does not count.
    void stop() {
        // Only the first call takes the snapshot. A second one would read the flags again and let
        // in what was raised after the first stop.
        if (stopped_) return;
        raised_before_stop_ = std::fetestexcept(kCheckedExceptions);
        stopped_ = true;
        disarm();
    }

    // After stop() the snapshot is used, before it the live flags. Each name brings its own
    // leading blank, so invalid and overflow together give "floating-point exception raised:
    // invalid-operation overflow".
    std::string raised() const {
        if (fp_ == FloatChecks::Off) return {};
        int f = stopped_ ? raised_before_stop_ : std::fetestexcept(kCheckedExceptions);
        std::string s;
        if (f & FE_INVALID) s += " invalid-operation";
        if (f & FE_DIVBYZERO) s += " division-by-zero";
        if (f & FE_OVERFLOW) s += " overflow";
        return s.empty() ? s : "floating-point exception raised:" + s;
    }

  private:
    void disarm() {
        // Both stop() and the destructor come through here; disarmed_ keeps the second call from
        // switching off traps that someone else may have armed in between.
        if (fp_ == FloatChecks::Trap && !disarmed_) ::fedisableexcept(kCheckedExceptions);
        disarmed_ = true;
    }

    FloatChecks fp_;
    bool stopped_ = false;
    bool disarmed_ = false;
    // Has a meaning only once stopped_ is true.
    int raised_before_stop_ = 0;
};

// ---------------------------------------------------------------------------------------
// Mode dialogues

// The screen written so far grew past its bound: output without input.
struct OutputRunaway {
    std::size_t bytes;
    std::uint64_t lines;
};

// The screen in memory, bounded by the lines the console has read: a dialogue writes
// prompts, echoes and reports for what it read, and a loop that keeps writing without
// reading ends here instead of filling the memory.
class BoundedScreen : public std::streambuf {
  public:
    // The bound is kBase + kPerLine * lines read: 65536 bytes before the first line, 262144 after
    // three lines.
    static constexpr std::size_t kBase = 64 * 1024;
    static constexpr std::size_t kPerLine = 64 * 1024;

    // The console is built on a stream that already uses this buffer, so it can only be made known
    // afterwards. Until then the line count is taken as 0.
    void watch(const driver::Console* console) { console_ = console; }
    const std::string& text() const { return text_; }

  protected:
    // No put area is ever set, so each single character arrives here and the bound is tested on
    // every write. A call with eof carries no character; not_eof reports success for it, since
    // returning eof would mean failure.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        char ch = traits_type::to_char_type(c);
        append(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        append(s, std::size_t(n));
        return n;
    }

  private:
    void append(const char* s, std::size_t n) {
        text_.append(s, n);
        std::uint64_t lines = console_ != nullptr ? console_->lines_read() : 0;
        // The text is stored before the test, so the size reported includes the write that broke
        // the bound. An ostream swallows exceptions from its buffer unless badbit is in its
        // exception mask; check_program sets that, and without it the runaway loop would go on.
        if (text_.size() > kBase + kPerLine * lines) throw OutputRunaway{text_.size(), lines};
    }

    const driver::Console* console_ = nullptr;
    std::string text_;
};

// Report destinations in memory.
class Captures {
  public:
    // The callbacks hold this object's address, so it must outlive the session that gets them and
    // must not be moved meanwhile.
    driver::Destinations destinations() {
        return driver::Destinations{
            [this](std::string_view report) -> std::string {
                // The report is checked before the outcome is chosen, so a print that is going to
                // fail is checked too.
                check_report("printer", report);
                // Every second print fails, so the menu's second round is reached too.
                return ++prints_ % 2 == 0 ? "printer out of paper" : "";
            },
            [this](const std::string& name, std::string_view report) -> std::string {
                check_report("file " + name, report);
                if (name.empty() || name.size() > driver::kTextWidth || name.back() == ' ')
                    note("file name not a trimmed 40-character text: '" + name + "'");
                // The name typed on the keyboard decides whether saving fails, so the fuzz input
                // can reach the program's handling of a refused file without touching the disk.
                if (name.find('/') != std::string::npos) return "No such file or directory";
                if (name.front() == '.') return "Permission denied";
                files_[name] = std::string(report);
                return "";
            }};
    }
    const std::string& failure() const { return failure_; }

  private:
    void check_report(const std::string& where, std::string_view report) {
        if (report.empty() || report.back() != '\n')
            note("report to " + where + " is not made of whole lines");
    }
    void note(const std::string& what) {
        // Only the first failure is kept, as later ones may merely follow from it. check_program
        // reads it after the run, because the callbacks themselves must answer the program as
        // usual.
        if (failure_.empty()) failure_ = what;
    }

    int prints_ = 0;
    std::map<std::string, std::string> files_;
    std::string failure_;
};

// The keyboard: hands the keys over one line at a time, and tells `on_line` about each
// line just before the program reads it.
class KeyboardLines : public std::streambuf {
  public:
    // The buffer reads straight from the caller's bytes and copies nothing, so keys must stay in
    // place as long as the stream is used.
    KeyboardLines(std::string_view keys, std::function<void(std::string_view)> on_line)
        : keys_(keys), on_line_(std::move(on_line)) {}

  protected:
    int_type underflow() override {
        // Only one line is ever exposed, so the stream must come back here for the next one, and
        // on_line_ runs at that moment and not earlier. For the keys "1\n25" the first call
        // exposes bytes 0 to 1 and announces "1", the second exposes bytes 2 to 3 and announces
        // "25". Exposing everything at once would announce lines the program had not asked for
        // yet.
        if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ >= keys_.size()) return traits_type::eof();
        std::size_t end = keys_.find('\n', next_);
        end = end == std::string_view::npos ? keys_.size() : end + 1;
        std::string_view line = keys_.substr(next_, end - next_);
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        on_line_(line);
        // setg wants pointers to non-const char. The bytes are not written: this class does not
        // override pbackfail, so putting back a different character simply fails.
        char* begin = const_cast<char*>(keys_.data()) + next_;
        setg(begin, begin, const_cast<char*>(keys_.data()) + end);
        next_ = end;
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string_view keys_;
    std::size_t next_ = 0;
    std::function<void(std::string_view)> on_line_;
};

// Counts an unterminated last line as a line: "a\nb" has 2, "a\n" has 1 and empty input 0. The
// result is compared with the console's own count of lines read.
std::uint64_t lines_in(std::string_view keys) {
    std::uint64_t n = 0;
    for (char c : keys) n += c == '\n' ? 1 : 0;
    if (!keys.empty() && keys.back() != '\n') ++n;
    return n;
}

// ---------------------------------------------------------------------------------------
// Bytes decoding for the layout checks

class Bytes {
  public:
    explicit Bytes(std::string_view s) : s_(s) {}
    bool empty() const { return pos_ >= s_.size(); }
    // Past the end this yields 0, so the decoders need no error path and a short input is
    // completed with zeros. Loops over the input must therefore test empty(); they would not end
    // by themselves.
    std::uint8_t u8() { return empty() ? 0 : std::uint8_t(s_[pos_++]); }
    // The first byte becomes the highest: 01 02 03 04 read with bits(4) give 0x01020304. More than
    // 8 bytes would push the first ones out of the result.
    std::uint64_t bits(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | u8();
        return v;
    }
    std::string_view take(std::size_t n) {
        // Near the end the text is simply shorter than asked, so the position never passes the
        // size.
        n = std::min(n, s_.size() - std::min(pos_, s_.size()));
        std::string_view t = s_.substr(pos_, n);
        pos_ += n;
        return t;
    }

  private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

// A float from its bit pattern; a NaN is made quiet (the program's arithmetic never makes
// a signalling one, and widening one would raise the invalid-operation flag).
// (The test is on the bits: a comparison would raise that flag itself.)
float float_from(std::uint32_t bits) {
    // An exponent of all ones with a nonzero mantissa is a NaN, and the top mantissa bit makes it
    // quiet: 0x7f800001 becomes 0x7fc00001. Infinity, 0x7f800000, has a zero mantissa and stays as
    // it is.
    if ((bits & 0x7f800000u) == 0x7f800000u && (bits & 0x007fffffu) != 0) bits |= 0x00400000u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double double_from(std::uint64_t bits) {
    constexpr std::uint64_t kExponent = 0x7ff0000000000000ull;
    // The sign bit is masked out along with the exponent; otherwise minus infinity would pass for
    // a NaN and be turned into one.
    if ((bits & kExponent) == kExponent && (bits & ~(kExponent | (1ull << 63))) != 0)
        bits |= 0x0008000000000000ull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// A number of the kind the calculations produce: a few digits and a decimal scale.
float plain_float(Bytes& b) {
    // The remainder keeps the sign, so the mantissa lies between -19999999 and 19999999, and the
    // scale between 1 and 10^9. A mantissa of 1234567 with k = 3 gives 1234.567. These powers of
    // ten are exact in single precision, so only the mantissa's conversion and the division round.
    auto mantissa = float(std::int32_t(std::uint32_t(b.bits(4))) % 20000000);
    float scale = 1.0f;
    for (int k = b.u8() % 10; k > 0; --k) scale *= 10.0f;
    return mantissa / scale;
}

// The first byte chooses the kind and the following ones its content, so that a small change to
// the input changes one value. Raw bit patterns reach NaN, infinities and subnormals, which
// plain_float does not produce.
driver::Value next_value(Bytes& b) {
    switch (b.u8() % 7) {
        case 0:
            return driver::Value(float_from(std::uint32_t(b.bits(4))));
        case 1:
            return driver::Value(double_from(b.bits(8)));
        case 2:
            return driver::Value(int(std::int32_t(std::uint32_t(b.bits(4)))));
        case 3:
            return driver::Value(b.take(b.u8() % 48));
        case 4:
            return driver::Value::blank();
        case 5:
            // A single widened to double keeps its binary error, which becomes visible when the
            // writer works with 16 digits instead of 7.
            return driver::Value(double(plain_float(b)));
        default:
            return driver::Value(plain_float(b));
    }
}

// Stops at the end of the input or at `most` values, whichever comes first; it can return an empty
// list.
std::vector<driver::Value> values_from(Bytes& b, std::size_t most) {
    std::vector<driver::Value> v;
    while (!b.empty() && v.size() < most) v.push_back(next_value(b));
    return v;
}

std::string quoted(std::string_view s) {
    std::string q = "'";
    for (char c : s) {
        if (c >= ' ' && c <= '~') {
            q += c;
        } else {
            static const char* hex = "0123456789abcdef";
            q += "\\x";
            // Without the cast a byte from 0x80 up would be negative where char is signed and
            // would index before the table. A line feed comes out as \x0a.
            q += hex[(unsigned char)c >> 4];
            q += hex[(unsigned char)c & 15];
        }
    }
    return q + "'";
}

bool all_of(std::string_view s, char c) { return s.find_first_not_of(c) == std::string_view::npos; }

// True for empty text as well, which check_fixed needs: in ".50" nothing stands before the point.
bool digits_only(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

long double pow10l(int e) { return std::pow(10.0L, (long double)e); }

// The number of digits the writer is expected to round to before it places the value in its field.
// Integers count as 16 too, which is more than an int has.
int significant_digits(const driver::Value& v) {
    return v.kind() == driver::Value::Kind::Single ? 7 : 16;
}

// Fw.d: w columns; blanks, a minus sign for a value that does not round to zero, the
// integer digits (none below 1 when d > 0), a point and d digits; stars only when the
// value cannot fit.
std::string check_fixed(const std::string& f, long double v, int sig, int w, int d) {
    if (int(f.size()) != w) return "field of " + std::to_string(f.size()) + " columns";
    if (all_of(f, '*')) {
        if (!std::isfinite(v)) return {};
        // Rounding can lengthen a number, so the digits are counted on a slightly larger value to
        // avoid calling justified stars wrong. For -12.5 with d = 2, upper is about 13, which has
        // 2 integer digits, and need is 1 + 2 + 1 + 2 = 6: stars pass in 5 columns and fail in 6.
        long double upper = std::fabs(v) * (1.0L + 1e-6L) + 0.5L;
        int int_digits = upper < 1.0L ? (d == 0 ? 1 : 0) : int(std::floor(std::log10(upper))) + 1;
        int need = (std::signbit(v) ? 1 : 0) + int_digits + 1 + d;
        if (w >= need) return "stars for a value that fits";
        return {};
    }
    if (!std::isfinite(v)) return "a number for a value that is not finite";
    std::size_t p = f.find_first_not_of(' ');
    std::string_view body = std::string_view(f).substr(p);
    bool minus = body.front() == '-';
    if (minus) body.remove_prefix(1);
    std::size_t point = body.find('.');
    if (point == std::string_view::npos) return "no decimal point";
    std::string_view int_part = body.substr(0, point), frac = body.substr(point + 1);
    if (!digits_only(int_part) || !digits_only(frac) || int(frac.size()) != d)
        return "not digits, a point and " + std::to_string(d) + " decimals";
    if (d == 0 && int_part.empty()) return "no digit for a value written without decimals";
    if (d > 0 && int_part == "0") return "a 0 before the point";
    if (int_part.size() > 1 && int_part.front() == '0') return "a leading zero";
    long double x = std::strtold(f.c_str() + p, nullptr);
    bool zero = x == 0.0L;
    if (minus && zero) return "a minus sign on zero";
    // A missing minus sign is accepted only if the field shows zero: -0.001 in F6.2 is expected as
    // three blanks and ".00".
    if (!minus && !zero && std::signbit(v)) return "no minus sign";
    long double a = std::fabs(v);
    // Two roundings may add up: half a unit of the last decimal, and before it half a unit of the
    // last significant digit. For 1234.567 with 7 digits and d = 2 that is 0.005 + 0.000617. The
    // tiny remaining terms are slack for the long double arithmetic of this check.
    long double tol =
        (0.5L * pow10l(-d) + a * 0.5L * pow10l(1 - sig)) * (1.0L + 1e-9L) + a * 1e-17L;
    if (std::fabs(x - v) > tol) return "reads back as " + std::string(f);
    return {};
}

// Ew.d: w columns; a minus sign, a point, d mantissa digits (the first not 0 unless the
// value is 0), and E with a signed two-digit exponent or a signed three-digit one.
std::string check_exponent(const std::string& f, long double v, int sig, int w, int d) {
    if (int(f.size()) != w) return "field of " + std::to_string(f.size()) + " columns";
    if (all_of(f, '*')) {
        if (!std::isfinite(v)) return {};
        // Sign, point, d mantissa digits and 4 columns of exponent: -1.5 with d = 3 needs 1 + 1 +
        // 3 + 4 = 9 columns.
        int need = (std::signbit(v) ? 1 : 0) + 1 + d + 4;
        if (w >= need) return "stars for a value that fits";
        return {};
    }
    if (!std::isfinite(v)) return "a number for a value that is not finite";
    // Without mantissa digits there is nothing to read back, so only the width and the use of
    // stars are checked.
    if (d == 0) return {};
    std::size_t p = f.find_first_not_of(' ');
    std::string_view body = std::string_view(f).substr(p);
    bool minus = body.front() == '-';
    if (minus) body.remove_prefix(1);
    if (body.size() < std::size_t(d) + 5 || body.front() != '.') return "not a point and mantissa";
    std::string_view mant = body.substr(1, std::size_t(d));
    std::string_view exp = body.substr(std::size_t(d) + 1);
    if (!digits_only(mant)) return "mantissa not digits";
    std::string exp_digits;
    // Both exponent forms take 4 columns: "E+05", or "+105", where the third digit takes the place
    // of the E. The short form must be used whenever it is enough, so "+099" is refused below.
    if (exp.size() == 4 && exp[0] == 'E' && (exp[1] == '+' || exp[1] == '-') &&
        digits_only(exp.substr(2))) {
        exp_digits = std::string(exp.substr(1));
    } else if (exp.size() == 4 && (exp[0] == '+' || exp[0] == '-') && digits_only(exp.substr(1))) {
        if (exp.substr(1, 1) == "0") return "a three-digit exponent below 100";
        exp_digits = std::string(exp);
    } else {
        return "exponent not E+nn or +nnn";
    }
    int e = std::atoi(exp_digits.c_str());
    bool zero = all_of(mant, '0');
    if (zero) {
        if (v != 0.0L) return "zero mantissa for a value that is not zero";
        if (e != 0) return "zero with an exponent";
        if (minus) return "a minus sign on zero";
        return {};
    }
    if (mant.front() == '0') return "mantissa below 0.1";
    if (minus != bool(std::signbit(v))) return "wrong sign";
    // The mantissa is read behind "0.", so e belongs to a number from 0.1 to below 1: digits 150
    // with e = 1 are 0.150e1 = 1.5. The last mantissa digit is then worth 10^(e - d), which is the
    // unit the tolerance uses.
    long double x =
        std::strtold(("0." + std::string(mant) + "e" + std::to_string(e)).c_str(), nullptr);
    if (minus) x = -x;
    long double a = std::fabs(v);
    long double tol =
        (0.5L * pow10l(e - d) + a * 0.5L * pow10l(1 - sig)) * (1.0L + 1e-9L) + a * 1e-17L;
    if (std::fabs(x - v) > tol) return "reads back as " + std::string(f);
    return {};
}

// The number field of a free-form line: 17 columns fixed with 7 decimals for zero and for
// magnitudes from 1 to below 10^8, otherwise 14 columns d.ddddddE+ddd.
std::string check_freeform_number(float v) {
    std::string line = driver::freeform_line({v});
    if (line.size() < 3 || line.substr(0, 2) != "  " || line.back() != '\n')
        return "free-form number line " + quoted(line);
    // Drops the two leading blanks and the newline. The widths tested below are those of the field
    // alone.
    std::string f = line.substr(2, line.size() - 3);
    if (std::isnan(v)) return f == std::string(14, ' ') + "NaN" ? "" : "NaN as " + quoted(f);
    if (std::isinf(v)) {
        std::string t = v < 0 ? "-Infinity" : "Infinity";
        return f == std::string(17 - t.size(), ' ') + t ? "" : "infinity as " + quoted(f);
    }
    driver::Decimal r = driver::round_significant(double(v), 7);
    // The form depends on the value after rounding to 7 digits, with the exponent counted for
    // digits behind "0.": 1 is 0.1E1 and fixed, 0.5 is 0.5E0 and goes to the exponent form, 10^8
    // is 0.1E9 and does too.
    bool fixed = r.zero || (r.exponent >= 1 && r.exponent <= 8);
    std::size_t p = f.find_first_not_of(' ');
    if (p == std::string::npos) return "blank free-form number";
    std::string_view body = std::string_view(f).substr(p);
    bool minus = body.front() == '-';
    if (minus) body.remove_prefix(1);
    if (fixed) {
        if (f.size() != 17) return "fixed form not 17 columns: " + quoted(f);
        std::size_t point = body.find('.');
        if (point == std::string_view::npos || body.size() - point - 1 != 7 ||
            !digits_only(body.substr(0, point)) || !digits_only(body.substr(point + 1)))
            return "fixed form not digits and 7 decimals: " + quoted(f);
        if (r.zero && body != ".0000000") return "zero as " + quoted(f);
    } else {
        if (f.size() != 14) return "exponent form not 14 columns: " + quoted(f);
        // One digit, the point, 6 digits, E, a sign and 3 digits make 13 columns, which leaves one
        // of the 14 for the minus sign. The size is tested first, so the fixed positions below
        // exist.
        if (body.size() != 13 || body[1] != '.' || body[8] != 'E' ||
            (body[9] != '+' && body[9] != '-') || !digits_only(body.substr(0, 1)) ||
            !digits_only(body.substr(2, 6)) || !digits_only(body.substr(10)))
            return "exponent form not d.ddddddE+ddd: " + quoted(f);
        if (body[0] == '0') return "exponent form with a leading 0: " + quoted(f);
    }
    // Negative zero has its sign bit set but must be written without a minus sign.
    if (minus != (std::signbit(v) && !r.zero)) return "wrong sign: " + quoted(f);
    long double x = std::strtold(f.c_str() + p, nullptr);
    long double a = std::fabs((long double)v);
    // Half a unit in the seventh digit is at most 5e-7 of the value, the worst case being digits
    // 1000000. For zero the tolerance is 0, and the field must read back as exactly 0.
    if (std::fabs(x - (long double)v) > a * 5.000001e-7L + a * 1e-17L)
        return "reads back as " + quoted(f);
    return {};
}

// One field alone, written through the layout writer.
std::string check_single_field(Bytes& b) {
    // The small a stands for an A item without a width, marked below by w = -1. Widths run from 1
    // to 40 and decimals from 0 to 23 independently, so fields too narrow for their decimals occur
    // as well.
    static constexpr char kItems[] = {'F', 'E', 'I', 'A', 'a'};
    char item = kItems[b.u8() % 5];
    int w = 1 + b.u8() % 40;
    int d = b.u8() % 24;
    std::string layout = "(";
    if (item == 'a') {
        layout += "A";
        w = -1;
    } else {
        layout += item;
        layout += std::to_string(w);
        if (item == 'F' || item == 'E') layout += "." + std::to_string(d);
    }
    layout += ")";
    driver::Value v = next_value(b);
    std::string out = driver::write_layout(layout, {v});
    std::string where = layout + " of kind " + std::to_string(int(v.kind())) + ": ";
    if (out.empty() || out.back() != '\n') return where + "not one line";
    std::string f = out.substr(0, out.size() - 1);
    using K = driver::Value::Kind;
    std::string bad;
    if (v.kind() == K::Blank) {
        if (f != std::string(std::size_t(w < 0 ? 0 : w), ' ')) bad = "blank value as " + quoted(f);
    } else if (item == 'F' || item == 'E') {
        long double x;
        if (v.kind() == K::Single || v.kind() == K::Double)
            x = (long double)v.number();
        else if (v.kind() == K::Integer)
            x = (long double)v.integer();
        else
            x = std::numeric_limits<long double>::quiet_NaN();
        // A value of the wrong kind must fill its field with stars. The NaN set above for text is
        // therefore never compared with the output.
        if (v.kind() == K::Text) {
            if (f != std::string(std::size_t(w), '*'))
                bad = "text in a number field as " + quoted(f);
        } else {
            bad = item == 'F' ? check_fixed(f, x, significant_digits(v), w, d)
                              : check_exponent(f, x, significant_digits(v), w, d);
        }
    } else if (item == 'I') {
        std::string want;
        if (v.kind() != K::Integer) {
            want.assign(std::size_t(w), '*');
        } else {
            std::string digits = std::to_string(v.integer());
            want = int(digits.size()) > w
                       ? std::string(std::size_t(w), '*')
                       : std::string(std::size_t(w) - digits.size(), ' ') + digits;
        }
        if (f != want) bad = "integer as " + quoted(f);
    } else {
        std::string want;
        if (v.kind() != K::Text) {
            want.assign(std::size_t(w < 0 ? 0 : w), '*');
        } else if (w < 0) {
            // Without a width the text takes its own length. With one, shorter text is padded on
            // the left and longer text keeps its first w bytes; a value that is not text leaves an
            // unwidthed field empty.
            want = v.text();
        } else if (std::size_t(w) >= v.text().size()) {
            want = std::string(std::size_t(w) - v.text().size(), ' ') + v.text();
        } else {
            want = v.text().substr(0, std::size_t(w));
        }
        if (f != want) bad = "text as " + quoted(f);
    }
    return bad.empty() ? bad : where + bad;
}

// A free-form line of texts and numbers: every line starts with a blank and stays within
// 80 columns, and the lines joined again give the items in order.
std::string check_freeform_items(Bytes& b) {
    // Texts and numbers are collected first and the items built in a second pass. By then the
    // vector of texts no longer grows, so an item that refers to one of its strings could not be
    // left pointing at moved memory.
    std::vector<std::string> texts;
    std::vector<float> numbers;
    std::vector<bool> is_text;
    for (int i = 0; i < 6 && !b.empty(); ++i) {
        if (b.u8() % 2 == 0) {
            // Texts come from program literals and keyboard lines: no line ends in them.
            std::string text(b.take(b.u8() % 120));
            for (char& c : text)
                if (c == '\n') c = ' ';
            texts.push_back(text);
            is_text.push_back(true);
        } else {
            numbers.push_back(b.u8() % 2 == 0 ? float_from(std::uint32_t(b.bits(4)))
                                              : plain_float(b));
            is_text.push_back(false);
        }
    }
    std::vector<driver::FreeItem> items;
    std::string joined;
    std::size_t t = 0, n = 0;
    for (bool text : is_text) {
        if (text) {
            items.emplace_back(texts[t]);
            joined += texts[t++];
        } else {
            items.emplace_back(numbers[n]);
            // On the line a number is expected as one blank followed by its free-form text,
            // whereas a text is joined on with nothing in between.
            joined += " " + driver::format_freeform(numbers[n++]);
        }
    }
    // freeform_line takes an initializer list: pass up to six items through a switch.
    std::string out;
    switch (items.size()) {
        case 0:
            out = driver::freeform_line({});
            break;
        case 1:
            out = driver::freeform_line({items[0]});
            break;
        case 2:
            out = driver::freeform_line({items[0], items[1]});
            break;
        case 3:
            out = driver::freeform_line({items[0], items[1], items[2]});
            break;
        case 4:
            out = driver::freeform_line({items[0], items[1], items[2], items[3]});
            break;
        case 5:
            out = driver::freeform_line({items[0], items[1], items[2], items[3], items[4]});
            break;
        default:
            out =
                driver::freeform_line({items[0], items[1], items[2], items[3], items[4], items[5]});
    }
    if (out.empty() || out.back() != '\n') return "free-form line not ended";
    std::string rejoined;
    std::size_t start = 0;
    // The newline found is always there, since out was just seen to end with one. The first column
    // of each line is dropped before joining, so wrapping may add line breaks and leading blanks
    // but nothing else. With no items the expected output is a single blank line, which joins to
    // empty text.
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        std::string_view line = std::string_view(out).substr(start, end - start);
        if (line.empty() || line.front() != ' ') return "free-form line without its blank";
        if (line.size() > 80) return "free-form line past column 80";
        rejoined += line.substr(1);
        start = end + 1;
    }
    if (rejoined != joined) return "free-form line lost or changed items: " + quoted(out);
    return {};
}

// Rounding to significant digits against the exact decimal expansion, which printf gives
// in full for any precision (a double has at most 767 significant digits).
std::string check_round_significant(Bytes& b) {
    bool single = b.u8() % 2 == 0;
    double v = single ? double(float_from(std::uint32_t(b.bits(4)))) : double_from(b.bits(8));
    int sig = 1 + b.u8() % 17;
    // NaN and infinities have no digits to round.
    if (!std::isfinite(v)) return {};
    driver::Decimal r = driver::round_significant(v, sig);
    std::string want_digits(std::size_t(sig), '0');
    int want_exponent = 0;
    if (v != 0.0) {
        char buf[900];
        // One digit before the point and 800 after it are more than the 767 a double can have, so
        // the text is exact. The buffer's 900 bytes hold it together with the point, the exponent
        // and the end mark.
        std::snprintf(buf, sizeof buf, "%.800e", std::fabs(v));
        std::string exact = std::string(1, buf[0]) + std::string(buf + 2, 800);
        int X = std::atoi(std::strchr(buf, 'e') + 1);
        want_digits = exact.substr(0, std::size_t(sig));
        // As the digits are exact, looking at the next one alone decides, and a tie goes away from
        // zero. With carries, 9.996 to 3 digits goes from 999 to 000; the carry runs off the
        // front, so the digits become 100 and X rises from 0 to 1.
        if (exact[std::size_t(sig)] >= '5') {
            std::size_t i = want_digits.size();
            while (i > 0 && want_digits[i - 1] == '9') want_digits[--i] = '0';
            if (i == 0) {
                want_digits[0] = '1';
                ++X;
            } else {
                ++want_digits[i - 1];
            }
        }
        // printf's exponent belongs to d.ddd, the Decimal's to 0.dddd, hence one more: 9.996
        // rounded to 3 digits is 0.100E2.
        want_exponent = X + 1;
    }
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.17g to %d digits: ", v, sig);
    if (r.zero != (v == 0.0)) return shown + std::string("zero flag");
    // Negative zero must come back as both zero and negative; dropping its sign is left to the
    // writers.
    if (r.negative != bool(std::signbit(v))) return shown + std::string("sign");
    if (r.digits != want_digits || r.exponent != want_exponent)
        return shown + std::string("0.") + r.digits + "E" + std::to_string(r.exponent) +
               " instead of 0." + want_digits + "E" + std::to_string(want_exponent);
    return {};
}

// The number fields by the integer path against the general path that works from the
// printed exact expansion: the same text for every value, width and number of decimals.
std::string check_integer_path(Bytes& b) {
    const int source = b.u8() % 4;
    double v;
    if (source == 0)
        v = double(float_from(std::uint32_t(b.bits(4))));
    else if (source == 1)
        v = double_from(b.bits(8));
    else if (source == 2)
        v = double(plain_float(b));
    else
        v = double(plain_float(b)) / 1024.0;
    // Sources 1 and 3 are genuine doubles and get 16 digits; 0 and 2 are widened singles and get
    // 7, as in significant_digits.
    const int sig = source == 1 || source == 3 ? 16 : 7;
    const bool fixed = b.u8() % 2 == 0;
    const int w = 1 + b.u8() % 40;
    const int d = b.u8() % 24;
    const std::string fast =
        fixed ? driver::format_fixed(v, sig, w, d) : driver::format_exponent(v, sig, w, d);
    const std::string general = fixed ? driver::format_fixed_by_expansion(v, sig, w, d)
                                      : driver::format_exponent_by_expansion(v, sig, w, d);
    char shown[80];
    // %a shows the value's exact bits, so a failure can be reproduced from the message alone.
    std::snprintf(shown, sizeof shown, "%a as %c%d.%d of %d digits: ", v, fixed ? 'F' : 'E', w, d,
                  sig);
    if (fast != general) return shown + quoted(fast) + " instead of " + quoted(general);
    // For values that are not finite the two texts have been compared, but there is no rounding to
    // compare.
    if (!std::isfinite(v)) return {};
    const driver::Decimal r = driver::round_significant(v, sig);
    const driver::Decimal g = driver::round_significant_by_expansion(v, sig);
    if (r.digits != g.digits || r.exponent != g.exponent || r.negative != g.negative ||
        r.zero != g.zero)
        return shown + std::string("rounds to 0.") + r.digits + "E" + std::to_string(r.exponent) +
               " instead of 0." + g.digits + "E" + std::to_string(g.exponent);
    return {};
}

// Every layout of the reports, each once, in the order of the modes.
const std::vector<std::string_view>& held_layouts() {
    // Built at the first call and kept for the whole process. It stores views, so the texts behind
    // layouts() must last just as long.
    static const std::vector<std::string_view> layouts = [] {
        std::vector<std::string_view> all;
        for (const modes::ModeInfo* mode : modes::all_modes())
            for (std::string_view layout : mode->layouts())
                if (std::find(all.begin(), all.end(), layout) == all.end()) all.push_back(layout);
        return all;
    }();
    return layouts;
}

// An upper bound of the output of a layout: every number in it multiplies.
bool layout_small_enough(std::string_view layout) {
    // For "(3F8.2)" the product is 3 * 8 * 2 = 48, times the length 7 plus 1 gives 384, far below
    // the limit. A 0 counts as 1, since it would otherwise wipe out the other factors. Nested
    // repeat counts are covered without parsing the parentheses.
    double product = 1.0;
    // A negative run means that no number is open. One that reaches the end of the layout is
    // multiplied in after the loop.
    double run = -1.0;
    for (char c : layout) {
        if (c >= '0' && c <= '9') {
            run = (run < 0 ? 0.0 : run * 10.0) + (c - '0');
            if (run > 1e5) return false;
        } else if (run >= 0) {
            product *= run < 1.0 ? 1.0 : run;
            run = -1.0;
        }
    }
    if (run >= 1.0) product *= run;
    return product * double(layout.size() + 1) <= 2e6;
}

}  // namespace

// An unset variable and an unknown word both give the caller's fallback, without a message.
FloatChecks float_checks_from_env(FloatChecks fallback) {
    const char* s = std::getenv("QUARDO_FUZZ_FP");
    if (s == nullptr) return fallback;
    std::string_view v = s;
    if (v == "off") return FloatChecks::Off;
    if (v == "flags") return FloatChecks::Flags;
    if (v == "trap") return FloatChecks::Trap;
    return fallback;
}

// The code is passed with a blank in front, as the tail of a command line. The lambda refers to
// the local tail, which is fine because check_program runs it before it returns.
std::string check_mode(std::string_view code, std::string_view keys, FloatChecks fp) {
    std::string tail = " " + std::string(code);
    return check_program(
        [&tail](driver::Session& s) { return driver::QUARDO(tail, s, modes::dialogue_modes()); },
        keys, fp);
}

std::string check_program(const Program& program, std::string_view keys, FloatChecks fp) {
    // Each line as the number it reads as, whatever the question (a label too).
    std::optional<FloatGuard> guard;
    // The guard is still empty here and is filled just before the program starts, so the lambda
    // has to test for it on each line.
    KeyboardLines keyboard(keys, [&guard](std::string_view line) {
        float x = driver::PARSEREAL(line);
        // The negated comparison also stops on NaN. Since this runs before the program gets the
        // line, whatever it computes from the number is already outside the count.
        if (guard && !(x >= kPlausibleLowest && x <= kPlausibleHighest)) guard->stop();
    });
    std::istream in(&keyboard);
    BoundedScreen screen;
    std::ostream out(&screen);
    // Makes the stream pass on the OutputRunaway thrown in the screen buffer instead of only
    // setting badbit.
    out.exceptions(std::ios::badbit);
    driver::Console console(in, out, true, false);
    screen.watch(&console);
    Captures captures;
    std::ostringstream errors;
    driver::Session session{console, captures.destinations(), &errors};

    int status = -1;
    std::string raised;
    try {
        guard.emplace(fp);
        status = program(session);
        // The flags are read straight after the program returns, and the guard is then removed so
        // that the checks below run without traps. When an exception leaves the program, the
        // guard's destructor does this on return.
        raised = guard->raised();
        guard.reset();
    } catch (const OutputRunaway& r) {
        // OutputRunaway does not derive from std::exception, so it needs a handler of its own to
        // be told apart from an unknown exception.
        return std::to_string(r.bytes) + " bytes written after " + std::to_string(r.lines) +
               " lines read: output without input";
    } catch (const std::exception& e) {
        return std::string("exception escaped the program: ") + e.what();
    } catch (...) {
        return "unknown exception escaped the program";
    }
    if (!raised.empty()) return raised;
    const std::string& text = screen.text();
    if (!text.ends_with(kStopLine)) return "the run did not end with the stop line";
    // A stop line that is the whole output is fine; otherwise the character before it must end the
    // previous line.
    if (text.size() > kStopLine.size() && text[text.size() - kStopLine.size() - 1] != '\n')
        return "the stop line does not begin a line";
    const std::string_view before_stop =
        std::string_view(text).substr(0, text.size() - kStopLine.size());
    const bool unknown_code = before_stop == kUnknownCodeLine;
    // Status 2 requires the unknown-code line as the only output before the stop line. Any other
    // status must be 0 or 1.
    if (status == 2 ? !unknown_code : status != 0 && status != 1)
        return "exit status " + std::to_string(status);
    // The line just before the stop line, for a refusal that ended the dialogue.
    std::string_view last_line = before_stop;
    if (last_line.ends_with('\n')) last_line.remove_suffix(1);
    last_line.remove_prefix(last_line.rfind('\n') + 1);  // npos + 1 is 0: the only line
    const bool refused = last_line.find(kRefusalEnd) != std::string_view::npos;
    std::uint64_t lines = lines_in(keys);
    if (console.lines_read() > lines)
        return std::to_string(console.lines_read()) + " lines read from " + std::to_string(lines);
    // Status 1 without a refusal means the input ran out, so each line must have been read by
    // then: 2 of 3 lines read is a failure. A refusal may end the dialogue early and leave lines
    // over.
    if (status == 1 && !refused && console.lines_read() != lines)
        return "end of input after " + std::to_string(console.lines_read()) + " of " +
               std::to_string(lines) + " lines";
    if (!captures.failure().empty()) return captures.failure();
    return {};
}

std::string check_parsereal(std::string_view bytes, FloatChecks fp) {
    float r;
    {
        // The guard covers the call alone. The reference below is computed after it is gone, so
        // its arithmetic neither counts nor traps.
        FloatGuard guard(fp);
        r = driver::PARSEREAL(bytes);
        std::string raised = guard.raised();
        if (!raised.empty()) return raised;
    }
    if (!std::isfinite(r)) return "not finite";

    // The number the first 40 characters spell: optional blanks and sign ("-", "+" or
    // U+2212), then digits and at most one decimal mark (a point, or in a text without one a
    // comma between two digits), everything else skipped.
    std::string t(bytes.substr(0, driver::kTextWidth));
    // Shorter input is padded with blanks to the full width, so empty input is treated as blank
    // text and must give 0.
    t.resize(driver::kTextWidth, ' ');
    std::size_t i = t.find_first_not_of(' ');
    if (i == std::string::npos) return r == 0.0f ? "" : "blank text gives not 0";
    bool negative = false;
    if (t[i] == '-' || t[i] == '+') {
        negative = t[i++] == '-';
    } else if (t.compare(i, 3, "\xE2\x88\x92") == 0) {
        negative = true;
        i += 3;
    }
    // A point anywhere in the text takes the comma's role away: "1,5" is 1.5, but in "1,000.5" the
    // comma is skipped and the number is 1000.5.
    const bool comma_mark = t.find('.') == std::string::npos;
    const auto is_digit = [&t](std::size_t k) {
        return k < t.size() && t[k] >= '0' && t[k] <= '9';
    };
    std::string int_digits, frac_digits;
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        // A second mark makes the whole text 0: in "1,2,3" both commas stand between digits, so
        // the result must be 0 and not 1.2.
        if (c == '.' || (comma_mark && c == ',' && i > 0 && is_digit(i - 1) && is_digit(i + 1))) {
            if (point) return r == 0.0f ? "" : "two decimal marks give not 0";
            point = true;
        } else if (c >= '0' && c <= '9') {
            (point ? frac_digits : int_digits) += c;
        }
    }
    // The digits before and after the mark are also read as two whole numbers, since each must fit
    // single precision by itself. A point followed by 39 nines is close to 1, yet its F is about
    // 10^39, beyond FLT_MAX, and 0 is expected.
    long double I = int_digits.empty() ? 0.0L : std::strtold(int_digits.c_str(), nullptr);
    long double F = frac_digits.empty() ? 0.0L : std::strtold(frac_digits.c_str(), nullptr);
    // The added zeros keep the text a valid number when either side has no digits; with none at
    // all it is "0.0".
    long double ref = std::strtold(("0" + int_digits + "." + frac_digits + "0").c_str(), nullptr);
    if (negative) ref = -ref;
    const long double kMax = (long double)FLT_MAX;
    // Digits past the single-precision range read as 0.0; right at the edge either way.
    if (I > kMax * (1 + 1e-5L) || F > kMax * (1 + 1e-5L))
        return r == 0.0f ? "" : "overflow gives not 0";
    // Within 1e-5 of the limit a 0 is accepted at once, and any other result still has to pass the
    // tolerance below.
    if ((I > kMax * (1 - 1e-5L) || F > kMax * (1 - 1e-5L)) && r == 0.0f) return {};
    long double tol = std::fabs(ref) * 2e-5L + 1e-37L;
    if (std::fabs((long double)r - ref) > tol)
        return "gives " + std::to_string(r) + " for " + quoted(t);
    return {};
}

std::string check_layout(std::string_view bytes, FloatChecks fp) {
    Bytes b(bytes);
    std::string failure;
    // This guard spans the whole function, so the checks' own arithmetic counts as well. That is
    // one reason why float_from and double_from make NaNs quiet.
    FloatGuard guard(fp);
    switch (b.u8() % 7) {
        case 0: {
            const std::vector<std::string_view>& held = held_layouts();
            // The program's own layouts must accept any values, so every exception here is a
            // failure, while a made-up layout in the next case may be refused with
            // invalid_argument.
            std::string_view layout = held[b.u8() % held.size()];
            std::vector<driver::Value> values = values_from(b, 24);
            std::string out;
            try {
                out = driver::write_layout(layout, values);
            } catch (const std::exception& e) {
                return std::string(layout) + ": " + e.what();
            }
            if (out.empty() || out.back() != '\n')
                failure = std::string(layout) + ": not whole lines";
            break;
        }
        case 1: {
            std::string_view layout = b.take(b.u8() % 96);
            // Tested before anything is written, since a few bytes of nested repeat counts could
            // otherwise ask for an enormous output.
            if (!layout_small_enough(layout)) return {};
            std::vector<driver::Value> values = values_from(b, 16);
            try {
                std::string out = driver::write_layout(layout, values);
                if (out.empty() || out.back() != '\n')
                    failure = quoted(layout) + ": not whole lines";
            } catch (const std::invalid_argument&) {
                // A malformed layout is refused.
            } catch (const std::exception& e) {
                return quoted(layout) + ": " + e.what();
            }
            break;
        }
        case 2:
            failure = check_single_field(b);
            break;
        case 3: {
            bool bits = b.u8() % 2 == 0;
            failure =
                check_freeform_number(bits ? float_from(std::uint32_t(b.bits(4))) : plain_float(b));
            break;
        }
        case 4:
            failure = check_freeform_items(b);
            break;
        case 5:
            failure = check_integer_path(b);
            break;
        default:
            failure = check_round_significant(b);
            break;
    }
    // The flags are looked at only when the check itself found nothing, because a wrong field
    // tells more than a raised flag.
    if (failure.empty()) failure = guard.raised();
    return failure;
}

}  // namespace fuzz
