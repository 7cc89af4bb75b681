// The batch as a stream: a file read in blocks gives the records its text gives, the plot
// keeps a bounded even selection of the inclusions, and the batch on a text in memory gives
// what quardo-batch writes for the same input.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/csv_input.h"
#include "batch/in_memory.h"
#include "plot/scene.h"
#include "tests/batch/batch_support.h"

namespace {

using batchtest::TempDir;

// Lets a unique_ptr own a C stream. unique_ptr skips its deleter for a null pointer, so a failed
// fopen reaches the ASSERT_NE in the tests without fclose being called on null.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// One input: name appears only in the failure trace, while text is both parsed whole and written
// to a file. text is a std::string so that the long cases can be built from the reader's own size
// constants.
struct BlockCase {
    const char* name;
    std::string text;
};

// Inputs with what a block boundary may cut: line ends of every kind, quotes, a line break
// inside quotes, records the parser cannot read, a header found after blank lines.
const BlockCase kBlockCases[] = {
    {"LF", "a,b\n1,2\n3,4\n"},
    {"CRLF", "a,b\r\n1,2\r\n\r\n3,4\r\n"},
    {"CR only", "a,b\r1,2\r3,4\r"},
    {"line break and doubled quotes inside quotes",
     "l,x\n\"two\r\nlines, \"\"quoted\"\"\",1\nnext,2\n"},
    {"stray quote", "a,b\n1,2\nx,5\"\n3,4\n"},
    {"text after the closing quote", "a,b\n\"x\"y,1\n2,3\n"},
    {"unclosed quote to the end", "a,b\n1,2\n\"open,3\n4,5\n"},
    {"no line end at the end", "a,b\n1,2"},
    {"CR at the very end", "a,b\n1,2\r"},
    {"byte order mark, blank lines, semicolons",
     "\xEF\xBB\xBF\n\r\n  \nlabel;x\n\"a;b\";1,5\n , ;\n"},
    {"quoted line break in a tab header", "\"a\nb\"\tc\n1\t2\n"},
    {"a quote before the header", "\"\n\na,b\n1,2\n"},
    {"empty", ""},
    {"a label longer than three blocks of the default size",
     "label,x\n" + std::string(3 * batch::CsvReader::kBlockBytes + 17, 'q') + ",1\nb,2\n"},
    {"a row longer than the limit, its CRLF cut by a block",
     "label,x\r\n" + std::string(batch::CsvReader::kLongestRow + 1, 'q') + "\r\nb,2\r\n"},
    {"a row over the limit inside quotes",
     "label,x\n\"" + std::string(batch::CsvReader::kLongestRow / 2, 'q') + "\n" +
         std::string(batch::CsvReader::kLongestRow / 2, 'q') + "\r\n\",1\nb,2\n"},
};

TEST(CsvStream, FileReadInBlocksOfAnySizeGivesTheRecordsOfItsText) {
    // A block of 1 byte puts a boundary between any two bytes, so it splits each CRLF, each
    // doubled quote and the three-byte byte order mark. The other small sizes move the cut around,
    // and the last is the default size.
    const std::size_t blocks[] = {1, 2, 3, 4, 5, 7, 16, batch::CsvReader::kBlockBytes};
    for (const BlockCase& c : kBlockCases) {
        // The expectation is the parse of the whole text, so this test shows that the two ways of
        // reading agree, not that either splits a given text rightly.
        const batch::CsvText whole = batch::parse_csv(c.text);
        TempDir dir;
        batchtest::write_file(dir / "in.csv", c.text);
        for (const std::size_t block : blocks) {
            SCOPED_TRACE(testing::Message() << c.name << ", blocks of " << block);
            // The file is opened anew for each block size so that reading starts at its first
            // byte. The handle is declared before the reader, which uses its raw pointer, and so
            // is closed after the reader is gone.
            const File f(std::fopen((dir / "in.csv").c_str(), "rb"));
            ASSERT_NE(f, nullptr);
            batch::CsvReader reader(f.get(), block);
            // Compared before the first call of next(), so the reader must know the delimiter
            // before a record is asked for.
            EXPECT_EQ(reader.delimiter(), whole.delimiter);
            // The reader gives records and errors in one sequence, but the whole parse keeps them
            // in two lists, so each list needs its own position. For the stray quote case record
            // should end at 3 (the header, 1,2 and 3,4) and error at 1.
            std::size_t record = 0, error = 0;
            batch::CsvItem item;
            while (reader.next(item)) {
                if (item.unreadable) {
                    ASSERT_LT(error, whole.errors.size());
                    EXPECT_EQ(item.error.line, whole.errors[error].line);
                    EXPECT_EQ(item.error.column, whole.errors[error].column);
                    EXPECT_EQ(item.error.reason, whole.errors[error].reason);
                    ++error;
                } else {
                    ASSERT_LT(record, whole.records.size());
                    EXPECT_EQ(item.record.line, whole.records[record].line);
                    EXPECT_EQ(item.record.fields, whole.records[record].fields);
                    ++record;
                }
            }
            // next() returns false both at the end and on a failed read; only an empty
            // read_error() tells them apart. The two counts then catch a reader that stops early,
            // which the bounds checks in the loop cannot see.
            EXPECT_EQ(reader.read_error(), "");
            EXPECT_EQ(record, whole.records.size());
            EXPECT_EQ(error, whole.errors.size());
        }
    }
}

TEST(CsvStream, AFileThatCannotBeReadSaysWhy) {
    TempDir dir;
    const File f(std::fopen(dir.path().c_str(), "rb"));  // a folder opens but does not read
    ASSERT_NE(f, nullptr);
    batch::CsvReader reader(f.get());
    batch::CsvItem item;
    EXPECT_FALSE(reader.next(item));
    // The words are the system's own for a read on a directory, so the expected text depends on
    // the platform.
    EXPECT_EQ(reader.read_error(), "Is a directory");
}

// An inclusion of the hal mode with one isochore point at (T, P).
plot::PlotInclusion point_at(std::string label, double T, double P) {
    // The second member stays empty, and the one isochore holds a single point, so T and P alone
    // decide what the inclusion adds to the extent.
    return {std::move(label),
            {},
            {{eos::Model::PotterBrown1977, std::nullopt, eos::Precision::Single, {{T, P, true}}}}};
}

TEST(PlotData, KeepsEveryInclusionUpToAPageAndAnEvenSelectionBeyond) {
    plot::PlotData data;
    // 5000 is a multiple of 8, so the last inclusion added is itself kept: 5000 / 8 + 1 = 626
    // entries.
    constexpr std::size_t n = 5001;
    for (std::size_t i = 0; i < n; ++i) {
        // The hottest and the highest pressure are inclusions that are not kept.
        const double T = i == 4999 ? 900.0 : 100.0 + double(i % 100);
        const double P = i == 3333 ? 7000.0 : 500.0;
        data.add(point_at("i" + std::to_string(i), T, P));
        // At exactly the limit nothing may have been thinned yet, so position k must still hold
        // inclusion k. One inclusion fewer here would mean that the selection starts too early.
        if (i + 1 == plot::kMaxDrawnInclusions) {
            ASSERT_EQ(data.kept().size(), plot::kMaxDrawnInclusions);
            for (std::size_t k = 0; k < data.kept().size(); ++k) ASSERT_EQ(data.kept()[k].index, k);
        }
        // Checked after each add, not just at the end, because the bound on memory has to hold
        // while a long input is still being read.
        ASSERT_LE(data.kept().size(), plot::kMaxDrawnInclusions);
    }
    EXPECT_EQ(data.total(), n);
    // 5001 inclusions: every 8th is kept, 0, 8, ..., 5000.
    const auto& kept = data.kept();
    ASSERT_EQ(kept.size(), 626u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        ASSERT_EQ(kept[k].index, 8 * k);
        EXPECT_EQ(kept[k].inclusion.label, "i" + std::to_string(8 * k));
        ASSERT_EQ(kept[k].inclusion.isochores.size(), 1u);
    }
    // 4999 leaves 7 and 3333 leaves 5 when divided by 8, so neither inclusion is in the selection.
    // Both maxima are still found only if add() widens the extent before it decides whether to
    // keep the inclusion or drop it.
    EXPECT_EQ(data.extent().tmax, 900.0);
    EXPECT_EQ(data.extent().pmax, 7000.0);
    EXPECT_EQ(data.extent().tmin, 100.0);
}

// An input with a row of each kind: used rows of every solid, rows left out for several
// reasons, and a quote that spoils its record.
const std::string kHalMixed =
    "label,solid,Tm,TH\n"
    "a,ice,-3.5,185.2\n"
    "b,ice,abc,150\n"
    "\"c, with a comma\",nacl,212.0,165.0\n"
    "d,ice,-5,15\"0\n"
    "e,clat,6.2,280.0\n"
    "f,ice,-5\n";

TEST(InMemoryBatch, GivesWhatTheProgramWritesForTheExamples) {
    // One input for both runs. model_args and models must say the same thing in two forms;
    // changing one without the other makes the outputs differ for a reason that is not the
    // batch's.
    struct Input {
        std::string mode, name, text;
        std::vector<std::string> model_args;  // --model and the ladder as the program takes them
        std::vector<eos::Model> models;       // the same for the batch in memory
    };
    std::vector<Input> inputs;
    // The stem of an example's file name is passed as the mode, so hal.csv runs as hal, and a CSV
    // added to this folder must be named after a mode. The unspecified order of the directory does
    // not matter, as each input runs in its own folder.
    for (const auto& entry : std::filesystem::directory_iterator(QUARDO_EXAMPLES_DIR))
        if (entry.path().extension() == ".csv")
            inputs.push_back({entry.path().stem().string(),
                              entry.path().filename().string(),
                              batchtest::read_file(entry.path()),
                              {},
                              {}});
    // Keeps the test from passing on a wrong or nearly empty folder, where the loop would have
    // little to compare.
    ASSERT_GE(inputs.size(), 5u);
    // Runs that leave rows out or have no rows must agree as well, in status and in error text.
    inputs.push_back({"hal", "mixed.csv", kHalMixed, {}, {}});
    inputs.push_back({"hal", "empty.csv", "", {}, {}});
    inputs.push_back({"h2o", "header.csv", "label,T\n", {}, {}});
    // The modern models: rows they refuse and rows they leave with a note.
    inputs.push_back(
        {"hal",
         "modern.csv",
         "label,solid,Tm,TH\nW5,ice,-3.02797,200\nlast,nacl,250,200\n"
         "clathrate,clat,6.2,280\ncold,ice,-25,200\n",
         {"--model", "all", "--tstep", "50", "--tmax", "600"},
         {eos::Model::PotterBrown1977, eos::Model::BowersHelgeson1983, eos::Model::Driesner2007}});
    inputs.push_back({"h2o",
                      "water.csv",
                      "label,TH,phase\nsat,200,\nliquid,167.5,l\nhot,374.0,\n",
                      {"--model", "IAPWS-95"},
                      {eos::Model::Iapws95}});
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        TempDir dir;
        batchtest::write_file(dir / in.name, in.text);
        // The names are relative and the program runs inside the folder, so its messages begin
        // with the same file name that options.input gives the batch in memory. A full path here
        // would make the error texts differ.
        std::vector<std::string> args = {in.mode, in.name, "--reports", "r.txt", "--csv", "t.csv"};
        args.insert(args.end(), in.model_args.begin(), in.model_args.end());
        const batchtest::Result program = batchtest::batch(args, dir.path());
        batch::Options options;
        options.mode = in.mode;
        options.input = in.name;
        // For the batch in memory a file name only asks for that output; the text is taken from
        // the result.
        options.reports = "r.txt";
        options.csv = "t.csv";
        options.models = in.models;
        // More than two arguments means that --tstep and --tmax follow --model, which holds for
        // modern.csv alone; water.csv has just the model. The two numbers must repeat the 50 and
        // 600 of its model_args.
        if (!in.model_args.empty() && in.model_args.size() > 2) {
            options.model_options.step = 50.0;
            options.model_options.tmax = 600.0;
        }
        const batch::MemoryRun memory = batch::run_in_memory(in.text, options);
        EXPECT_EQ(memory.status, program.status);
        EXPECT_EQ(memory.errors, program.err);
        EXPECT_EQ(memory.reports, batchtest::read_file(dir / "r.txt"));
        EXPECT_EQ(memory.table, batchtest::read_file(dir / "t.csv"));
        // The first run leaves the number of jobs at its default. With one job the texts must be
        // the same, so the order of the output may not depend on how the work is shared out.
        options.jobs = 1;
        const batch::MemoryRun one = batch::run_in_memory(in.text, options);
        EXPECT_EQ(one.errors, memory.errors);
        EXPECT_EQ(one.reports, memory.reports);
        EXPECT_EQ(one.table, memory.table);
    }
}

TEST(InMemoryBatch, ListsTheRowsLeftOutWithLineColumnAndReason) {
    batch::Options options;
    options.mode = "hal";
    options.input = "mixed.csv";
    // Only the table is asked for, which is why the reports are expected to be empty below.
    options.csv = "-";
    const batch::MemoryRun r = batch::run_in_memory(kHalMixed, options);
    EXPECT_EQ(r.status, batch::kRowsLeftOut);
    // The record spoiled by a quote counts as a row too: a, c and e are used, b, d and f left out.
    // Row c is used in spite of its warning.
    EXPECT_EQ(r.counts.rows, 6u);
    EXPECT_EQ(r.counts.used, 3u);
    EXPECT_EQ(r.reports, "");
    struct Expected {
        std::size_t line, column;
        const char* reason;
        bool warning;  // on a used row; the others leave their rows out
    };
    const Expected expected[] = {
        {3, 3, "not a decimal number: \"abc\"", false},
        {4, 3,
         "halite dissolves at 212 °C, above the homogenization at 165 °C: the liquid is "
         "halite-saturated at TH, and the isochore starts at the halite dissolution, 212 °C",
         true},
        {5, 4, "a quote inside an unquoted field (quote the whole field and double the quote)",
         false},
        {7, 4, "missing: the row has only 3 fields", false},
    };
    // An assertion that stops the test, because the loop below indexes the messages by the
    // expected entries.
    ASSERT_EQ(r.messages.size(), std::size(expected));
    std::string errors;
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const batch::RowMessage& m = r.messages[k];
        EXPECT_EQ(m.line, expected[k].line);
        EXPECT_EQ(m.column, expected[k].column);
        EXPECT_EQ(m.reason, expected[k].reason);
        // In this input the one message on a used row is a warning, so a single flag stands for
        // note, used and warning. That does not hold in general: a model's note is on a used row
        // without being a warning.
        EXPECT_EQ(m.note, expected[k].warning);
        EXPECT_EQ(m.used, expected[k].warning);
        EXPECT_EQ(m.warning.has_value(), expected[k].warning);
        // Rebuilds standard error from the list of messages, so that the list and the text must
        // tell the same in the same order. The closing line with the counts is added at the
        // comparison.
        errors += "mixed.csv:" + std::to_string(m.line) + ": " + m.text + "\n";
    }
    // The text for a row left out starts at its column, while a warning puts its prefix and the
    // inclusion's label in front.
    EXPECT_EQ(r.messages[0].text, "column 3 (Tm): not a decimal number: \"abc\"");
    EXPECT_EQ(r.messages[1].text, "warning: inclusion \"c, with a comma\", column 3 (Tm): " +
                                      std::string(expected[1].reason));
    EXPECT_EQ(r.errors, errors + "quardo-batch: 6 rows, 3 used, 3 left out\n");
    // The options are built in place with nothing but the mode set. An unknown mode ends the run
    // before the rows are read, so its message stands alone, without the line of counts.
    const batch::MemoryRun unknown = batch::run_in_memory(kHalMixed, [] {
        batch::Options o;
        o.mode = "xyz";
        return o;
    }());
    EXPECT_EQ(unknown.status, batch::kNotRun);
    EXPECT_EQ(unknown.errors, "quardo-batch: unknown mode \"xyz\"\n");
}

TEST(InMemoryBatch, ListsTheRowsAModelRefusesAndItsNotesAsUsedRows) {
    batch::Options options;
    options.mode = "hal";
    options.input = "modern.csv";
    options.csv = "-";
    options.models = {eos::Model::Driesner2007};
    const batch::MemoryRun r = batch::run_in_memory(
        "label,solid,Tm,TH\nW5,ice,-3.02797,200\nlast,nacl,250,200\nclathrate,clat,6.2,280\n"
        "cold,ice,-25,200\n",
        options);
    // A refusal by a model is enough for this status, although all four rows count as used and the
    // closing line says that 0 were left out.
    EXPECT_EQ(r.status, batch::kRowsLeftOut);
    EXPECT_EQ(r.counts.used, 4u);
    // Halite dissolving above TH and ice below the eutectic are warned of first; the model's
    // refusal of the second says the same.
    ASSERT_EQ(r.messages.size(), 5u);
    // note and warning together tell three kinds apart: both set is a warning, note alone is a
    // model's remark, and neither is a refusal.
    struct Expected {
        std::size_t line, column;
        bool note;
        bool warning;
    };
    const Expected expected[] = {{3, 3, true, true},
                                 {3, 3, true, false},
                                 {4, 2, true, false},
                                 {5, 3, true, true},
                                 {5, 3, false, false}};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        const batch::RowMessage& m = r.messages[k];
        EXPECT_EQ(m.line, expected[k].line);
        EXPECT_EQ(m.column, expected[k].column);
        EXPECT_TRUE(m.used);
        EXPECT_EQ(m.note, expected[k].note);
        EXPECT_EQ(m.warning.has_value(), expected[k].warning);
        // A warning gives the physics of the row and names no model, so the check for the missing
        // isochore below is not for it.
        if (expected[k].warning) {
            EXPECT_TRUE(m.text.starts_with("warning: ")) << m.text;
            continue;
        }
        // The prefix must be there exactly when the message is a note; a refusal goes without one.
        EXPECT_EQ(m.text.rfind("note: ", 0) == 0, expected[k].note) << m.text;
        EXPECT_NE(m.reason.find("no Driesner isochore"), std::string::npos) << m.reason;
    }
    EXPECT_NE(r.messages[4].reason.find("lies below the H2O-NaCl eutectic, -21.2 °C"),
              std::string::npos)
        << r.messages[4].reason;
    // The line breaks at both ends pin the match to one whole line of the error text.
    EXPECT_NE(r.errors.find("\nquardo-batch: 4 rows, 4 used, 0 left out; 1 refused by Driesner\n"),
              std::string::npos)
        << r.errors;
}

TEST(InMemoryBatch, OptionsReadFromArgumentsGiveWhatTheProgramGivesForThem) {
    const std::string text =
        "label,solid,Tm,TH\nW5,ice,-3.02797,200\nlast,nacl,250,200\nclathrate,clat,6.2,280\n"
        "cold,ice,-25,200\nbad,ice,x,200\n";
    // Sound arguments give the outputs the program writes on standard output; others the
    // program's message for them.
    const std::vector<std::string> cases[] = {
        {},
        {"--csv", "-", "--model", "all", "--tstep", "50", "--tmax", "600"},
        {"--csv=-", "--model", "DRIESNER", "--jobs", "3"},
        {"--tmax", "+600.5", "--tstep=12.5", "--model", "modern"},
        {"--reports", "-", "--csv", "table"},
        {"--tstep", "0"},
        {"--tmax", "1e3"},
        {"--model", "nosuch"},
        {"--jobs", "x"},
        {"--csv", "-", "--reports", "-"},
        {"stray"},
        {"--bogus"},
    };
    TempDir dir;
    batchtest::write_file(dir / "in.csv", text);
    std::size_t sound = 0;
    for (const std::vector<std::string>& args : cases) {
        std::string shown;
        for (const std::string& a : args) shown += " " + a;
        SCOPED_TRACE(shown);
        std::vector<std::string> line = {"hal", "in.csv"};
        line.insert(line.end(), args.begin(), args.end());
        const batchtest::Result program = batchtest::batch(line, dir.path());
        // The program takes the mode and the file as its first two arguments, while parse_options
        // gets them as parameters of their own, so args holds only what follows them.
        const batch::Command c = batch::parse_options("hal", args, "in.csv");
        // For rejected arguments the options are not used for a run. The program must add only its
        // name and the hint to the parser's message, and write nothing on standard output.
        if (c.error) {
            EXPECT_EQ(program.status, batch::kNotRun);
            EXPECT_EQ(program.err,
                      "quardo-batch: " + c.message() + " (quardo-batch --help shows the usage)\n");
            EXPECT_EQ(program.out, "");
            continue;
        }
        ++sound;
        const batch::MemoryRun memory = batch::run_in_memory(text, c.options);
        EXPECT_EQ(memory.status, program.status);
        EXPECT_EQ(memory.errors, program.err);
        // Only one output can go to standard output, so the text compared is the one sent there.
        // With --reports - and --csv table, the table itself is not compared.
        EXPECT_EQ(c.options.reports == "-" ? memory.reports : memory.table, program.out);
    }
    // Without this count, a parser that rejected all the cases just as the program does would
    // pass.
    EXPECT_EQ(sound, 5u);
    EXPECT_EQ(batch::parse_options("hal", {"--jobs", "3"}).options.jobs, 3);
    EXPECT_EQ(batch::parse_options("hal", {"--tmax", "+600.5"}).options.model_options.tmax, 600.5);
    EXPECT_TRUE(batch::parse_options("hal", {"--help"}).help);
}

}  // namespace

// The plot of a batch in memory: the plain SVG of the scene quardo-batch draws, asked for by
// naming a plot; its legend names every inclusion, and a run without rows draws none.
TEST(InMemoryBatch, DrawsThePlotAsPlainSvgWhenOneIsNamed) {
    batch::Options options;
    options.mode = "h2o";
    options.input = "-";
    options.csv = "t.csv";
    // The second label holds a comma, so it is quoted in the input, and angle brackets, which the
    // SVG must escape.
    const std::string rows = "label,TH\nCal-1,128.4\n\"Qtz-5, <trail>\",242.7\n";
    EXPECT_EQ(batch::run_in_memory(rows, options).svg, "");
    options.plot = "p.png";  // the name's extension does not matter
    const batch::MemoryRun r = batch::run_in_memory(rows, options);
    EXPECT_EQ(r.status, batch::kAllRowsUsed);
    // The start and the end are both checked, so the text must be one complete document with
    // nothing before or after it.
    EXPECT_TRUE(r.svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_TRUE(r.svg.ends_with("</svg>\n"));
    EXPECT_NE(r.svg.find("<path class=\"boundary\""), std::string::npos);
    EXPECT_NE(r.svg.find(">Cal-1</text>"), std::string::npos);
    EXPECT_NE(r.svg.find(">Qtz-5, &lt;trail&gt;</text>"), std::string::npos);
    // A header that is not the mode's: no rows, no plot.
    EXPECT_EQ(batch::run_in_memory("label,T\nA,1\n", options).svg, "");
}
