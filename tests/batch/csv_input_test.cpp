// The batch's CSV reader: quoting, line ends, line numbers and unreadable records, rows too
// long among them.

#include "batch/csv_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// One well-formed input and what parse_csv must make of it. `lines` and `fields` run in parallel,
// one entry per expected record with the header first, so a new case must give both the same
// length.
struct CsvCase {
    const char* name;
    const char* text;
    std::vector<std::size_t> lines;  // line of each record
    std::vector<Fields> fields;
};

// A row whose fields are all blank, such as ", ,", yields no record, while "1,,3" keeps its empty
// middle field. Both kinds of skipped row still advance the line count, hence {1, 3, 6} for the
// blank lines.
const CsvCase kCases[] = {
    {"plain LF", "a,b\n1,2\n", {1, 2}, {{"a", "b"}, {"1", "2"}}},
    {"CRLF", "a,b\r\n1,2\r\n3,4\r\n", {1, 2, 3}, {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
    {"CR only", "a,b\r1,2\r", {1, 2}, {{"a", "b"}, {"1", "2"}}},
    {"no final line end", "a,b\n1,2", {1, 2}, {{"a", "b"}, {"1", "2"}}},
    {"quoted comma",
     "label,x\n\"Qtz 3, core\",5\n",
     {1, 2},
     {{"label", "x"}, {"Qtz 3, core", "5"}}},
    {"doubled quote", "label\n\"the \"\"big\"\" one\"\n", {1, 2}, {{"label"}, {"the \"big\" one"}}},
    {"line break inside quotes",
     "l,x\n\"two\nlines\",1\nnext,2\n",
     {1, 2, 4},
     {{"l", "x"}, {"two\nlines", "1"}, {"next", "2"}}},
    {"blank lines skipped", "a\n\n1\r\n\r\n   \n2\n", {1, 3, 6}, {{"a"}, {"1"}, {"2"}}},
    {"empty rows skipped", "a,b\n,\n1,2\n, ,\n", {1, 3}, {{"a", "b"}, {"1", "2"}}},
    {"byte order mark", "\xEF\xBB\xBFlabel,TH\nx,1\n", {1, 2}, {{"label", "TH"}, {"x", "1"}}},
    {"blanks around unquoted fields", "a , b\n 1 ,\t2\n", {1, 2}, {{"a", "b"}, {"1", "2"}}},
    {"blanks kept inside quotes", "a\n\"  x  \"\n", {1, 2}, {{"a"}, {"  x  "}}},
    {"empty fields kept", "a,b,c\n1,,3\n", {1, 2}, {{"a", "b", "c"}, {"1", "", "3"}}},
};

TEST(CsvInput, ReadsFieldsAndTheLineOfEachRecord) {
    for (const CsvCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const batch::CsvText t = batch::parse_csv(c.text);
        EXPECT_TRUE(t.errors.empty());
        // Fatal on a mismatch, because the loop below uses the record index on the expected lists.
        ASSERT_EQ(t.records.size(), c.fields.size());
        for (std::size_t i = 0; i < t.records.size(); ++i) {
            EXPECT_EQ(t.records[i].line, c.lines[i]) << "record " << i;
            EXPECT_EQ(t.records[i].fields, c.fields[i]) << "record " << i;
        }
    }
}

TEST(CsvInput, StrayQuoteSpoilsOnlyItsRecord) {
    const batch::CsvText t = batch::parse_csv("a,b\n1,2\nx,5\"\n3,4\n");
    ASSERT_EQ(t.errors.size(), 1u);
    // The line is the physical one, but the column is the field's number counted from 1: the quote
    // is the fourth character of its row, in field 2.
    EXPECT_EQ(t.errors[0].line, 3u);
    EXPECT_EQ(t.errors[0].column, 2u);
    EXPECT_NE(t.errors[0].reason.find("quote"), std::string::npos);
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[2].line, 4u);
    EXPECT_EQ(t.records[2].fields, (Fields{"3", "4"}));
}

TEST(CsvInput, TextAfterClosingQuoteIsAnError) {
    const batch::CsvText t = batch::parse_csv("a,b\n\"x\"y,1\n2,3\n");
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0].line, 2u);
    EXPECT_EQ(t.errors[0].column, 1u);
    ASSERT_EQ(t.records.size(), 2u);
    EXPECT_EQ(t.records[1].line, 3u);
}

TEST(CsvInput, UnclosedQuoteIsReportedAtItsRecord) {
    const batch::CsvText t = batch::parse_csv("a,b\n1,2\n\"open,3\n4,5\n");
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0].line, 3u);
    // The open quote takes in everything up to the end of the text, so "4,5" is not a record: only
    // the header and "1,2" remain.
    EXPECT_EQ(t.records.size(), 2u);
}

// The text is a std::string here because the cases are built from the reader's limit when the
// program starts.
struct LongRowCase {
    const char* name;
    std::string text;
    std::vector<std::size_t> lines;        // line of each record read
    std::vector<std::size_t> error_lines;  // line of each row refused for its length
};

constexpr std::size_t kLongest = batch::CsvReader::kLongestRow;

// `count` lines of 1000 letters each, each with its line end.
std::string lines_of_letters(std::size_t count) {
    std::string s;
    // Each line is 1001 bytes with its line feed, so 1100 of them make 1,101,100 bytes in one
    // quoted field.
    for (std::size_t i = 0; i < count; ++i) s += std::string(1000, 'q') + "\n";
    return s;
}

const LongRowCase kLongRows[] = {
    {"a line just within the limit",
     "a,b\n" + std::string(kLongest - 1, 'x') + "\n3,4\n",
     {1, 2, 3},
     {}},
    {"a line one byte over it",
     "a,b\n1,2\n" + std::string(kLongest, 'x') + "\n3,4\n",
     {1, 2, 4},
     {3}},
    {"CRLF line ends", "a\r\n" + std::string(kLongest + 5, 'x') + "\r\n1\r\n", {1, 3}, {2}},
    {"a header too long", std::string(kLongest + 1, 'h') + "\na\n", {2}, {1}},
    {"the last line without a line end", "a\n1\n" + std::string(kLongest + 1, 'x'), {1, 2}, {3}},
    {"a quoted field whose lines add up to more",
     "a,b\n\"" + lines_of_letters(1100) + "\",5\n3,4\n",
     {1, 1103},
     {2}},
    {"a long line inside quotes closed after it",
     "a\n\"x\n" + std::string(kLongest, 'y') + "\nz\",1\nb\n",
     {1, 5},
     {2}},
    {"a long line that opens quotes closed lines later",
     "a\n" + std::string(kLongest, 'y') + "\"\nz\nw\"\nb\n",
     {1, 5},
     {2}},
};

TEST(CsvInput, RowLongerThanTheLimitIsRefusedAndTheLinesAfterItKeepTheirNumbers) {
    for (const LongRowCase& c : kLongRows) {
        SCOPED_TRACE(c.name);
        const batch::CsvText t = batch::parse_csv(c.text);
        // Collected first and compared as whole lists, so that a missing, extra or misplaced row
        // shows up as well as a wrong number.
        std::vector<std::size_t> lines, error_lines;
        for (const batch::Record& r : t.records) lines.push_back(r.line);
        for (const batch::SyntaxError& e : t.errors) {
            error_lines.push_back(e.line);
            EXPECT_EQ(e.reason, batch::CsvReader::kRowTooLong);
            // Column 0 marks an error of the row as a whole, since fields count from 1.
            EXPECT_EQ(e.column, 0u);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(error_lines, c.error_lines);
        for (const batch::Record& r : t.records)
            for (const std::string& f : r.fields) EXPECT_LE(f.size(), kLongest);
    }
}

}  // namespace

namespace {

struct DelimiterCase {
    const char* name;
    const char* text;
    char delimiter;
};

// Only separators outside quotes in the first non-blank record count. "label;T, C;P, bar;F" has
// three semicolons against two commas; with one of each, or none at all, the comma is taken.
const DelimiterCase kDelimiters[] = {
    {"commas", "label,TH\nA;1,5\n", ','},
    {"semicolons", "label;solid;Tm;TH\nA,1;ice;-1,5;150\n", ';'},
    {"tabs", "label\tTH\n", '\t'},
    {"one column", "label\n", ','},
    {"blank lines first", "\n  \r\nlabel;TH\n", ';'},
    {"quoted delimiters do not count", "\"a;b;c\",TH\n", ','},
    {"quoted line break does not end the header", "\"a\nb\";TH;TV\n", ';'},
    {"more semicolons than commas", "label;T, C;P, bar;F\n", ';'},
    {"a tie goes to the comma", "a,b;c\n", ','},
    {"only the header line counts", "label\tTH\nA;B;C;D\n", '\t'},
    {"byte order mark", "\xEF\xBB\xBFlabel;TH\n", ';'},
};

TEST(CsvInput, DelimiterIsTheHeaderLinesMostFrequentSeparator) {
    for (const DelimiterCase& c : kDelimiters) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(batch::parse_csv(c.text).delimiter, c.delimiter);
    }
}

TEST(CsvInput, SemicolonAndTabFilesKeepCommasAndQuotesInFields) {
    const batch::CsvText semi =
        batch::parse_csv("label;TH\r\n\"Qtz 2; rim\";-12,5\r\n Qtz 3 , core ;  150,25 \r\n");
    EXPECT_TRUE(semi.errors.empty());
    ASSERT_EQ(semi.records.size(), 3u);
    // With a semicolon as delimiter a decimal comma is plain text, so "-12,5" stays one field
    // without quotes.
    EXPECT_EQ(semi.records[1].fields, (Fields{"Qtz 2; rim", "-12,5"}));
    EXPECT_EQ(semi.records[2].fields, (Fields{"Qtz 3 , core", "150,25"}));

    // Blanks around tab-separated fields go; an empty field between two tabs stays.
    const batch::CsvText tab = batch::parse_csv("label\tTH\tTm\n A 1 \t 20,5\t\tx\n");
    EXPECT_TRUE(tab.errors.empty());
    ASSERT_EQ(tab.records.size(), 2u);
    // Trimming must stop at the delimiter although a tab also counts as a blank in comma files;
    // otherwise the empty third field would vanish and "x" would move up a column.
    EXPECT_EQ(tab.records[1].fields, (Fields{"A 1", "20,5", "", "x"}));
}

}  // namespace
