#include "batch/csv_input.h"

#include <csv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iterator>
#include <stdexcept>

namespace batch {
namespace {

constexpr unsigned char kOptions = CSV_STRICT | CSV_STRICT_FINI;

// The reader state the parser's callbacks share. The text is fed to the parser one physical
// line at a time, so the line on which a record starts is known when its first field ends.
struct Reader {
    std::deque<CsvItem> ready;  // records and unreadable records not yet taken, in line order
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
    if (!all_empty) r.ready.push_back({false, std::move(r.current), {}});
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

namespace {

// Finds where the part of a text that header_delimiter() reads ends: the blanks and line
// ends before the header line, then that line up to its first line end outside quotes. The
// text may come in pieces; each is looked at once.
class HeaderScan {
  public:
    // Looks at text[scanned, end); true once the end is in it.
    bool found_in(std::string_view text) {
        for (; scanned_ < text.size(); ++scanned_) {
            const char c = text[scanned_];
            if (!in_line_) {
                in_line_ = c != ' ' && c != '\t' && c != '\r' && c != '\n';
                if (!in_line_) continue;
            }
            if (c == '"') quoted_ = !quoted_;
            if (!quoted_ && (c == '\r' || c == '\n')) return true;
        }
        return false;
    }

  private:
    std::size_t scanned_ = 0;
    bool in_line_ = false;
    bool quoted_ = false;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// How a line was taken from the input.
enum class Take { Line, TooLong, None };

bool odd_quotes(std::string_view text) {
    return std::count(text.begin(), text.end(), '"') % 2 != 0;
}

struct CsvReader::State {
    std::FILE* file = nullptr;  // nullptr: the whole text is in `text`
    std::size_t block = 0;      // bytes read from the file at a time
    std::string buffer;         // the bytes of the file read and not yet parsed, from `start`
    std::size_t start = 0;
    std::string_view text;  // the text not yet parsed, when it is held by the caller
    bool file_ended = true;
    std::string error;
    char delimiter = ',';
    Reader reader;
    std::unique_ptr<Parser> parser;
    std::size_t line = 0;
    bool finished = false;
    std::size_t scanned = 0;       // bytes of the unread text that hold no line end
    std::size_t record_bytes = 0;  // bytes fed for the open record
    bool record_quoted = false;    // an odd number of quotes was fed for the open record
    // A record too long to read was refused and its bytes are still to be passed over, from
    // within quotes when `skip_quoted`.
    bool skip_pending = false;
    bool skip_quoted = false;

    std::string_view unread() const {
        return file == nullptr ? text : std::string_view(buffer).substr(start);
    }

    void consume(std::size_t n) {
        if (file == nullptr)
            text.remove_prefix(n);
        else
            start += n;
    }

    // Reads the next block of the file onto the unread bytes; false at its end or on an error.
    bool read_block() {
        if (file_ended) return false;
        if (start > 0) {
            buffer.erase(0, start);
            start = 0;
        }
        const std::size_t had = buffer.size();
        buffer.resize(had + block);
        const std::size_t got = std::fread(buffer.data() + had, 1, block, file);
        buffer.resize(had + got);
        if (got > 0) return true;
        file_ended = true;
        if (std::ferror(file) != 0) error = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }

    // The next physical line, its line end included: a CR at the end of what was read waits
    // for the next byte, which may make it a CRLF. TooLong, the line left unread, when it
    // holds more than a row may; None when no line is left.
    Take take_line(std::string_view& line_text) {
        while (true) {
            const std::string_view rest = unread();
            const std::size_t end = rest.find_first_of("\r\n", scanned);
            const bool whole = end != std::string_view::npos &&
                               (rest[end] == '\n' || end + 1 < rest.size() || file_ended);
            if (whole || (file_ended && !rest.empty())) {
                const std::size_t length = line_length(rest);
                if (length > kLongestRow) return Take::TooLong;
                line_text = rest.substr(0, length);
                consume(length);
                scanned = 0;
                return Take::Line;
            }
            // Bytes beyond a row's room are not gathered: the line is too long already.
            if (rest.size() > kLongestRow) return Take::TooLong;
            // A long line is looked through once, not again with every block.
            scanned = end != std::string_view::npos ? end : rest.size();
            if (!read_block()) {
                if (!error.empty() || unread().empty()) return Take::None;
            }
        }
    }

    // Passes over the bytes of a refused record up to the line end that ends it: the first
    // one outside quotes, counting from `quoted`. Every line end passed over is a line.
    void skip_record(bool quoted) {
        scanned = 0;
        while (true) {
            const std::string_view rest = unread();
            std::size_t i = 0;
            for (; i < rest.size(); ++i) {
                const char c = rest[i];
                if (c == '"') quoted = !quoted;
                if (c != '\r' && c != '\n') continue;
                // A CR last in what was read may be the first half of a CRLF.
                if (c == '\r' && i + 1 == rest.size() && !file_ended) break;
                const std::size_t end =
                    c == '\r' && i + 1 < rest.size() && rest[i + 1] == '\n' ? i + 2 : i + 1;
                ++line;
                if (!quoted) {
                    consume(end);
                    return;
                }
                i = end - 1;
            }
            consume(i);
            if (!read_block()) {
                if (!error.empty() || unread().empty()) return;
            }
        }
    }

    // Refuses the record that the next line begins or continues; its bytes are passed over
    // when the next item is asked for, so a caller that stops at the refusal (a header that
    // never ends) reads no further.
    void refuse_long_record(bool quoted) {
        Reader& r = reader;
        CsvItem item;
        item.unreadable = true;
        item.error = {r.record_open ? r.record_start : line + 1, 0, std::string(kRowTooLong)};
        r.ready.push_back(std::move(item));
        r.current = Record{};
        r.record_open = false;
        record_bytes = 0;
        record_quoted = false;
        parser->reset();
        skip_pending = true;
        skip_quoted = quoted;
    }

    // Feeds one physical line to the parser.
    void feed(std::string_view chunk) {
        Reader& r = reader;
        ++line;
        if (!r.record_open) {
            r.record_start = line;
            record_bytes = 0;
            record_quoted = false;
        }
        // A record whose lines run on inside quotes may hold no more than a single line.
        if (record_bytes + chunk.size() > kLongestRow) {
            const bool quoted = record_quoted != odd_quotes(chunk);
            refuse_long_record(false);
            // The record ends with this line unless its quotes are still open.
            skip_pending = quoted;
            skip_quoted = quoted;
            return;
        }
        record_bytes += chunk.size();
        record_quoted = record_quoted != odd_quotes(chunk);
        r.record_ended = false;
        const std::size_t used = parser->parse(chunk, r);
        if (used < chunk.size() && parser->error() == CSV_EPARSE) {
            const bool quote = chunk[used] == '"';
            CsvItem item;
            item.unreadable = true;
            item.error = {r.record_start, r.current.fields.size() + 1,
                          quote ? "a quote inside an unquoted field (quote the whole field and "
                                  "double the quote)"
                                : "text after the closing quote of a quoted field"};
            r.ready.push_back(std::move(item));
            r.current = Record{};
            r.record_open = false;
            parser->reset();
            return;
        }
        if (used < chunk.size()) throw std::bad_alloc();
        r.record_open = r.record_ended ? false : (r.record_open || has_content(chunk));
    }

    void finish() {
        finished = true;
        Reader& r = reader;
        if (parser->finish(r) != 0) {
            CsvItem item;
            item.unreadable = true;
            item.error = {r.record_start, r.current.fields.size() + 1,
                          "a quoted field is not closed before the end of the input"};
            r.ready.push_back(std::move(item));
        }
    }

    // After the text or the first blocks of the file are in place: the byte order mark
    // dropped, the header line's delimiter found, the parser made for it.
    void begin() {
        while (unread().size() < kByteOrderMark.size() && read_block()) {
        }
        if (unread().substr(0, kByteOrderMark.size()) == kByteOrderMark)
            consume(kByteOrderMark.size());
        // The delimiter is found in what a row may hold: a longer header is refused anyway.
        HeaderScan scan;
        while (!scan.found_in(unread()) && unread().size() <= kLongestRow && read_block()) {
        }
        delimiter = header_delimiter(unread().substr(0, kLongestRow));
        parser = std::make_unique<Parser>(delimiter);
    }
};

CsvReader::CsvReader(std::string_view text) : state_(std::make_unique<State>()) {
    state_->text = text;
    state_->begin();
}

CsvReader::CsvReader(std::FILE* file, std::size_t block) : state_(std::make_unique<State>()) {
    state_->file = file;
    state_->block = std::max<std::size_t>(block, 1);
    state_->file_ended = false;
    state_->begin();
}

CsvReader::~CsvReader() = default;

char CsvReader::delimiter() const { return state_->delimiter; }

const std::string& CsvReader::read_error() const { return state_->error; }

bool CsvReader::next(CsvItem& item) {
    State& s = *state_;
    while (s.reader.ready.empty()) {
        if (s.finished || !s.error.empty()) return false;
        if (s.skip_pending) {
            s.skip_pending = false;
            s.skip_record(s.skip_quoted);
            continue;
        }
        std::string_view line_text;
        switch (s.take_line(line_text)) {
            case Take::Line:
                s.feed(line_text);
                break;
            case Take::TooLong:
                s.refuse_long_record(s.reader.record_open && s.record_quoted);
                break;
            case Take::None:
                if (s.error.empty()) s.finish();
                break;
        }
    }
    item = std::move(s.reader.ready.front());
    s.reader.ready.pop_front();
    return true;
}

std::optional<std::size_t> items_in_file(std::FILE* file) {
    struct stat st {};
    if (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const off_t at = ::ftello(file);
    if (at < 0) return std::nullopt;
    std::size_t items = 0;
    bool whole = false;
    {
        CsvReader counter(file);
        CsvItem item;
        while (counter.next(item)) ++items;
        whole = counter.read_error().empty();
    }
    std::clearerr(file);
    if (::fseeko(file, at, SEEK_SET) != 0 || !whole) return std::nullopt;
    return items;
}

CsvText parse_csv(std::string_view text) {
    CsvReader reader(text);
    CsvText out;
    out.delimiter = reader.delimiter();
    CsvItem item;
    while (reader.next(item)) {
        if (item.unreadable)
            out.errors.push_back(std::move(item.error));
        else
            out.records.push_back(std::move(item.record));
    }
    return out;
}

}  // namespace batch
