/*
 * Writes values as text under a layout string such as "(A,2(F8.2),/,I5)". Parser turns the string
 * into a tree of nodes, parsed() keeps recent trees per thread, and Writer walks a tree, appending
 * to the output and taking the next value for each item that needs one. append_layout ties them
 * together and runs part of the layout again while values are left. A malformed layout throws
 * std::invalid_argument before anything is appended; a value of the wrong kind shows as asterisks
 * instead.
 */
#include "driver/layout.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "driver/numfmt.h"

namespace driver {
namespace {

enum class Item { Blanks, Text, Slash, Fixed, Exponent, Integer, Chars, Group };

// Only a group has children. A repeat count stays in `n` for groups and blanks; for the other
// items the parser stores that many copies of the node.
struct Node {
    Item item;
    int n = 1;   // repeat count of a group, blank count of nX
    int w = -1;  // field width; -1 for A without a width
    int d = 0;   // decimals
    std::string text;
    std::vector<Node> children;
};

Node make_node(Item item) {
    Node n;
    n.item = item;
    return n;
}

// A recursive descent over the layout text, with `pos_` as the only state. Blanks between items
// are skipped, but those inside a quoted text are kept.
class Parser {
  public:
    explicit Parser(std::string_view s) : s_(s) {}

    std::vector<Node> parse() {
        skip_blanks();
        expect('(');
        std::vector<Node> nodes = list();
        expect(')');
        skip_blanks();
        if (pos_ != s_.size()) fail("text after the closing parenthesis");
        return nodes;
    }

  private:
    [[noreturn]] void fail(const char* why) const {
        throw std::invalid_argument(std::string("layout ") + std::string(s_) + ": " + why);
    }
    void skip_blanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    bool at(char c) {
        skip_blanks();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    void expect(char c) {
        if (!at(c)) fail("unexpected character");
        ++pos_;
    }
    bool digit_here() {
        skip_blanks();
        return pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]));
    }
    int number() {
        if (!digit_here()) fail("number expected");
        long v = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            v = v * 10 + (s_[pos_] - '0');
            // Checked at each digit, so a long run of digits cannot overflow `v`. 10000 itself is
            // accepted.
            if (v > 10000) fail("number too large");
            ++pos_;
        }
        return int(v);
    }

    // Reads items up to a closing parenthesis and leaves it unread, so that parse() and the group
    // branch can each expect it. Commas are merely skipped: "(F5.1,,I3)" and "(F5.1 I3)" give the
    // same nodes.
    std::vector<Node> list() {
        std::vector<Node> nodes;
        while (true) {
            skip_blanks();
            if (pos_ >= s_.size()) fail("missing closing parenthesis");
            char c = s_[pos_];
            if (c == ')') return nodes;
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '/') {
                ++pos_;
                nodes.push_back(make_node(Item::Slash));
                continue;
            }
            if (c == '\'') {
                ++pos_;
                Node t = make_node(Item::Text);
                while (true) {
                    if (pos_ >= s_.size()) fail("unterminated text");
                    if (s_[pos_] == '\'') {
                        // Two quotes in a row stand for one: 'it''s' gives it's.
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
                            t.text.push_back('\'');
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    t.text.push_back(s_[pos_++]);
                }
                nodes.push_back(std::move(t));
                continue;
            }
            // -1 means no count was written, which differs from a written 0: "0F5.1" adds no node
            // at all. A count before a slash or a quoted text ends in the default case below and
            // is refused.
            int repeat = digit_here() ? number() : -1;
            skip_blanks();
            if (pos_ >= s_.size()) fail("item expected");
            c = char(std::toupper(static_cast<unsigned char>(s_[pos_])));
            if (c == '(') {
                ++pos_;
                Node g = make_node(Item::Group);
                g.n = repeat < 0 ? 1 : repeat;
                g.children = list();
                expect(')');
                nodes.push_back(std::move(g));
                continue;
            }
            ++pos_;
            Node node = make_node(Item::Blanks);
            switch (c) {
                case 'X':
                    node.item = Item::Blanks;
                    node.n = repeat < 0 ? 1 : repeat;
                    nodes.push_back(node);
                    continue;
                case 'F':
                case 'E':
                    node.item = c == 'F' ? Item::Fixed : Item::Exponent;
                    node.w = number();
                    expect('.');
                    node.d = number();
                    break;
                case 'I':
                    node.item = Item::Integer;
                    node.w = number();
                    break;
                case 'A':
                    node.item = Item::Chars;
                    node.w = digit_here() ? number() : -1;
                    break;
                default:
                    fail("unknown item");
            }
            // An A without a width holds -1 and passes; only a written 0 is refused.
            if (node.w == 0) fail("zero field width");
            // Copies let each value item take exactly one value: 3F8.2 becomes three nodes, and
            // the writer can stop between them when the values run out.
            for (int i = 0; i < (repeat < 0 ? 1 : repeat); ++i) nodes.push_back(node);
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// An integer written through an F or E item also gets 16, as render() converts it to double.
int significant_digits(const Value& v) { return v.kind() == Value::Kind::Single ? 7 : 16; }

// Appends one value in one item's field. The width is negative only for an A without a width,
// which counts as 0 where blanks or asterisks fill the field.
void render(std::string& out, const Node& node, const Value& v) {
    const int w = node.w;
    const std::size_t width = std::size_t(w < 0 ? 0 : w);
    // A blank value still uses up its item and keeps the columns after it in place.
    if (v.kind() == Value::Kind::Blank) return void(out.append(width, ' '));
    const bool numeric = v.kind() == Value::Kind::Single || v.kind() == Value::Kind::Double;
    switch (node.item) {
        case Item::Fixed:
        case Item::Exponent: {
            double x;
            if (numeric)
                x = v.number();
            else if (v.kind() == Value::Kind::Integer)
                x = double(v.integer());
            else
                return void(out.append(width, '*'));
            if (node.item == Item::Fixed)
                append_fixed(out, x, significant_digits(v), w, node.d);
            else
                append_exponent(out, x, significant_digits(v), w, node.d);
            return;
        }
        case Item::Integer:
            if (v.kind() != Value::Kind::Integer) return void(out.append(width, '*'));
            return append_integer(out, v.integer(), w);
        case Item::Chars: {
            if (v.kind() != Value::Kind::Text) return void(out.append(width, '*'));
            const std::string& t = v.text();
            if (w < 0) return void(out += t);
            // A field wider than the text is padded on the left; a narrower one keeps the
            // leftmost characters.
            if (width >= t.size()) {
                out.append(width - t.size(), ' ');
                out += t;
            } else {
                out.append(t, 0, width);
            }
            return;
        }
        default:
            return;
    }
}

// A layout as the writer runs it.
struct Parsed {
    std::vector<Node> nodes;
    std::size_t restart = 0;  // where values left over start again: the last top-level group
};

Parsed parse(std::string_view layout) {
    Parsed p;
    p.nodes = Parser(layout).parse();
    // Only the top level is searched, and the last group found wins: "(A,2(F5.1),I3)" restarts at
    // node 1. Without a group it stays 0, the start of the layout.
    for (std::size_t i = 0; i < p.nodes.size(); ++i)
        if (p.nodes[i].item == Item::Group) p.restart = i;
    return p;
}

// The parsed layouts this thread wrote last. A report writes the same few layouts over and
// over, most of them string literals, so a layout is looked for in a few slots chosen by
// the address and length of its text, and the stored text decides whether an entry is it.
const Parsed& parsed(std::string_view layout) {
    struct Entry {
        std::string text;
        Parsed parsed;
        bool used = false;
    };
    constexpr int kSlotBits = 8;
    constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
    constexpr std::size_t kProbes = 4;
    // One cache per thread, so no lock is needed. The vector keeps its size, so a returned
    // reference stays valid until a later call on the same thread replaces that entry.
    thread_local std::vector<Entry> cache(kSlots);
    thread_local std::size_t next_victim = 0;
    // The address only chooses where to look. The same text at another address may be stored
    // twice, and other text at a reused address fails the comparison below and is parsed anew.
    std::uint64_t key = std::uint64_t(reinterpret_cast<std::uintptr_t>(layout.data()));
    key = (key ^ (key >> 17) ^ std::uint64_t(layout.size())) * 0x9e3779b97f4a7c15u;
    // The top 8 bits of the product give a slot from 0 to 255.
    const std::size_t home = std::size_t(key >> (64 - kSlotBits));
    Entry* victim = nullptr;
    for (std::size_t i = 0; i < kProbes; ++i) {
        // The probes wrap around the end: from home 254 they visit 254, 255, 0 and 1.
        Entry& e = cache[(home + i) % kSlots];
        if (e.used && e.text == layout) return e.parsed;
        // The first free slot is noted, but the search goes on, as a later probe may still hold
        // the layout.
        if (!e.used && victim == nullptr) victim = &e;
    }
    // With all four slots taken, the one to replace rotates with a counter shared by all layouts
    // of the thread.
    if (victim == nullptr) victim = &cache[(home + next_victim++ % kProbes) % kSlots];
    Parsed p = parse(layout);  // a malformed layout throws and leaves the entries as they were
    // Cleared during the exchange, so that if copying the text throws, the entry cannot match with
    // nodes that belong to another layout.
    victim->used = false;
    victim->text.assign(layout);
    victim->parsed = std::move(p);
    victim->used = true;
    return victim->parsed;
}

// Keeps the position in the values across nested groups and repeated runs, so each value is
// written at most once.
class Writer {
  public:
    Writer(std::string& out, std::span<const Value> values) : out_(out), values_(values) {}

    // Runs the items; returns false when a value-consuming item found no value left.
    bool run(const std::vector<Node>& nodes, std::size_t from = 0) {
        for (std::size_t i = from; i < nodes.size(); ++i) {
            const Node& node = nodes[i];
            switch (node.item) {
                case Item::Blanks:
                    out_.append(std::size_t(node.n), ' ');
                    break;
                case Item::Text:
                    out_ += node.text;
                    break;
                case Item::Slash:
                    end_line();
                    break;
                case Item::Group:
                    // A false from inside a group ends the enclosing groups too, so the whole
                    // layout stops at the first item without a value.
                    for (int r = 0; r < node.n; ++r)
                        if (!run(node.children)) return false;
                    break;
                default:
                    // What stands before the missing value is already written: "('A=',I3,'
                    // B=',I3)" with one value still ends in " B=".
                    if (next_ >= values_.size()) return false;
                    render(out_, node, values_[next_++]);
                    break;
            }
        }
        return true;
    }

    void end_line() { out_ += '\n'; }
    bool values_left() const { return next_ < values_.size(); }
    std::size_t consumed() const { return next_; }

  private:
    std::string& out_;
    std::span<const Value> values_;
    std::size_t next_ = 0;
};

}  // namespace

void append_layout(std::string& out, std::string_view layout, std::span<const Value> values) {
    // Parsed before the output is touched. The reference must outlive the writer's runs, which
    // holds because they do not call parsed().
    const Parsed& p = parsed(layout);
    Writer writer(out, values);
    // "(I3,2(I4))" with five values writes three on the first line, then restarts at the group and
    // writes the other two on a second line.
    if (writer.run(p.nodes) && writer.values_left()) {
        // Values left at the end of the layout: a new line, and the layout again from its
        // last top-level group (or from the start when it has none).
        while (writer.values_left()) {
            std::size_t before = writer.consumed();
            writer.end_line();
            // A run that took no value would repeat forever, as with a layout of text only, so the
            // loop stops there.
            if (!writer.run(p.nodes, p.restart) || writer.consumed() == before) break;
        }
    }
    // The last line gets its end here in every case, also when the values ran out in the middle of
    // the layout.
    writer.end_line();
}

std::string write_layout(std::string_view layout, std::span<const Value> values) {
    std::string out;
    append_layout(out, layout, values);
    return out;
}

std::string write_layout(std::string_view layout, std::initializer_list<Value> values) {
    // The span refers to the list's own array, which lives until the caller's full expression
    // ends, long enough for this call.
    return write_layout(layout, std::span<const Value>(values.begin(), values.size()));
}

}  // namespace driver
