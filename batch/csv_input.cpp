#include "batch/csv_input.h"

#include <csv.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace batch {
namespace {

constexpr unsigned char kOptions = CSV_STRICT | CSV_STRICT_FINI;

// The reader state the parser's callbacks share. The text is fed to the parser one physical
// line at a time, so the line on which a record starts is known when its first field ends.
struct Reader {
    CsvText out;
    Record current;
    std::size_t record_start = 0;  // line on which the open record began
    bool record_open = false;      // a record has begun and not yet ended
    bool record_ended = false;     // a record ended while the current line was fed
};

void on_field(void* field, std::size_t length, void* data) {
    Reader& r = *static_cast<Reader*>(data);
    if (r.current.fields.empty()) r.current.line = r.record_start;
    r.current.fields.emplace_back(static_cast<const char*>(field), length);
}

void on_record_end(int, void* data) {
    Reader& r = *static_cast<Reader*>(data);
    const bool all_empty = std::all_of(r.current.fields.begin(), r.current.fields.end(),
                                       [](const std::string& f) { return f.empty(); });
    if (!all_empty) r.out.records.push_back(std::move(r.current));
    r.current = Record{};
    r.record_ended = true;
}

// Blanks around unquoted fields are removed; a tab only when it does not separate fields.
int is_blank(unsigned char c) { return c == ' ' || c == '\t' ? 1 : 0; }
int is_space(unsigned char c) { return c == ' ' ? 1 : 0; }

class Parser {
  public:
    explicit Parser(char delimiter) : delimiter_(delimiter) { reset(); }
    ~Parser() { csv_free(&p_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    void reset() {
        if (initialised_) csv_free(&p_);
        if (csv_init(&p_, kOptions) != 0) throw std::bad_alloc();
        initialised_ = true;
        csv_set_delim(&p_, static_cast<unsigned char>(delimiter_));
        csv_set_space_func(&p_, delimiter_ == '\t' ? is_space : is_blank);
    }
    // Bytes of `s` used; fewer than its size when the parser met an error.
    std::size_t parse(std::string_view s, Reader& r) {
        return csv_parse(&p_, s.data(), s.size(), on_field, on_record_end, &r);
    }
    int finish(Reader& r) { return csv_fini(&p_, on_field, on_record_end, &r); }
    int error() { return csv_error(&p_); }

  private:
    char delimiter_;
    csv_parser p_{};
    bool initialised_ = false;
};

// Length of the physical line at the start of `s`, its line end (LF, CRLF or CR) included.
std::size_t line_length(std::string_view s) {
    const std::size_t end = s.find_first_of("\r\n");
    if (end == std::string_view::npos) return s.size();
    if (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') return end + 2;
    return end + 1;
}

bool has_content(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

}  // namespace

char header_delimiter(std::string_view text) {
    constexpr char kDelimiters[] = {',', ';', '\t'};
    std::size_t count[std::size(kDelimiters)] = {};
    while (!text.empty()) {
        const std::string_view line = text.substr(0, line_length(text));
        if (has_content(line)) break;
        text.remove_prefix(line.size());
    }
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\r' || c == '\n') break;
        for (std::size_t k = 0; k < std::size(kDelimiters); ++k)
            if (c == kDelimiters[k]) ++count[k];
    }
    std::size_t best = 0;
    for (std::size_t k = 1; k < std::size(kDelimiters); ++k)
        if (count[k] > count[best]) best = k;
    return kDelimiters[best];
}

CsvText parse_csv(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    Reader r;
    r.out.delimiter = header_delimiter(text);
    Parser parser(r.out.delimiter);
    std::size_t line = 0;
    while (!text.empty()) {
        const std::string_view chunk = text.substr(0, line_length(text));
        text.remove_prefix(chunk.size());
        ++line;
        if (!r.record_open) r.record_start = line;
        r.record_ended = false;
        const std::size_t used = parser.parse(chunk, r);
        if (used < chunk.size() && parser.error() == CSV_EPARSE) {
            const bool quote = chunk[used] == '"';
            r.out.errors.push_back(
                {r.record_start, r.current.fields.size() + 1,
                 quote ? "a quote inside an unquoted field (quote the whole field and double "
                         "the quote)"
                       : "text after the closing quote of a quoted field"});
            r.current = Record{};
            r.record_open = false;
            parser.reset();
            continue;
        }
        if (used < chunk.size()) throw std::bad_alloc();
        r.record_open = r.record_ended ? false : (r.record_open || has_content(chunk));
    }
    if (parser.finish(r) != 0) {
        r.out.errors.push_back({r.record_start, r.current.fields.size() + 1,
                                "a quoted field is not closed before the end of the input"});
    }
    return std::move(r.out);
}

}  // namespace batch
