#include "standin/batch/batch_run.h"

#include "app/zarn_vnt_form.h"
#include "standin/automation/drawing_automation.h"
#include "standin/batch/batch_arguments.h"
#include "standin/batch/headless_desktop.h"
#include "standin/batch/input_file.h"
#include "standin/batch/tsv.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/drawing/window_pick.h"
#include "standin/dxf/code_page.h"
#include "standin/dxf/dxf_error.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "text/portable_width_mapping.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace qv::standin {

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One drawing, its automation host and the main window's form over it.
class BatchTable {
public:
    BatchTable(const BatchArguments& args, std::ostream& err)
        : drawing_(read(args, err)), window_(args.window),
          server_(drawing_, [this](const Selectable&) { return std::optional(pickByWindow(drawing_, window_)); }),
          platform_(err), form_(FormServices{platform_, settings_, server_, windows_, portableWidthMapping()}) {
        form_.FormCreate();
        if (args.tolerance) {
            // The shortest text that reads back as the same number.
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, *args.tolerance).ptr;
            form_.Edit1.setText(ascii(std::string_view(text, static_cast<std::size_t>(end - text))));
        }
    }

    // Runs 取得 and throws Failure when it fails or finds no table; its log goes to err.
    void acquire(std::ostream& err) {
        form_.dispatch([this] { form_.Button1Click(); });
        for (const UString& line : form_.Memo1.Lines())
            err << toUtf8(line) << '\n';
        if (platform_.errorReported())
            throw Failure("the table could not be read");
        if (!form_.Button2.Enabled())
            throw Failure("no table was found among the picked lines and texts");
    }

    TsvRows dataCells() const {
        TsvRows rows;
        const StringGrid& grid = form_.StringGrid1;
        for (int r = 1; r < grid.RowCount(); ++r) {
            rows.emplace_back();
            for (int c = 1; c < grid.ColCount(); ++c)
                rows.back().push_back(grid.cell(c, r));
        }
        return rows;
    }

    void putDataCells(const TsvRows& rows) {
        StringGrid& grid = form_.StringGrid1;
        const auto wantedRows = static_cast<std::size_t>(grid.RowCount() - 1);
        const auto wantedCols = static_cast<std::size_t>(grid.ColCount() - 1);
        if (rows.size() != wantedRows)
            throw Failure("the edited table has " + std::to_string(rows.size()) + " rows; the drawing's has " +
                          std::to_string(wantedRows));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].size() != wantedCols)
                throw Failure("row " + std::to_string(r + 1) + " of the edited table has " +
                              std::to_string(rows[r].size()) + " cells; the drawing's table has " +
                              std::to_string(wantedCols) + " columns");
            for (std::size_t c = 0; c < wantedCols; ++c)
                grid.setCell(static_cast<int>(c + 1), static_cast<int>(r + 1), rows[r][c]);
        }
    }

    // Runs 更新; gives its log lines and whether every cell went through.
    bool update(std::vector<UString>& log) {
        const std::size_t before = form_.Memo1.Lines().size();
        form_.dispatch([this] { form_.Button2Click(); });
        const auto& lines = form_.Memo1.Lines();
        log.assign(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
        bool allCells = !platform_.errorReported();
        for (const UString& line : log)
            allCells = allCells && line.rfind(u"Row= ", 0) != 0;
        return allCells;
    }

    const Drawing& drawing() const { return drawing_; }

private:
    static Drawing read(const BatchArguments& args, std::ostream& err) {
        ReadOptions options;
        if (args.encoding) {
            options.encoding = converterForName(*args.encoding);
            if (!options.encoding)
                throw UsageError("unknown encoding \"" + *args.encoding + "\"");
        }
        Drawing drawing = readDxf(readInputFile(args.drawing), args.drawing, options);
        // A guessed encoding can be wrong; saying which one was taken tells the user when --encoding is needed.
        if (drawing.source.encodingOrigin == EncodingOrigin::Detected)
            err << "note: " << args.drawing << " declares no code page; its texts are read as "
                << drawing.source.encoding << '\n';
        return drawing;
    }

    Drawing drawing_;
    std::optional<Box> window_;
    DrawingAutomationServer server_;
    HeadlessPlatform platform_;
    MemorySettings settings_;
    NoWindows windows_;
    TzarnVNTForm form_;
};

// A full disk or a closed pipe on standard output must not pass for success.
void flushOutput(std::ostream& out) {
    out.flush();
    if (!out)
        throw Failure(std::string("the standard output cannot be written: ") + std::strerror(errno));
}

int extract(const BatchArguments& args, std::ostream& out, std::ostream& err) {
    BatchTable table(args, err);
    table.acquire(err);
    out << formatTsv(table.dataCells());
    flushOutput(out);
    return kDone;
}

int apply(const BatchArguments& args, std::ostream& out, std::ostream& err) {
    TsvRows edited;
    try {
        edited = parseTsv(decodeTsvText(readInputFile(args.edited), args.edited, args.tsvConverter));
    } catch (const TsvEncodingError& e) {
        throw Failure(e.what());
    } catch (const TsvError& e) {
        throw Failure(args.edited + ": " + e.what());
    }
    BatchTable table(args, err);
    table.acquire(err);
    table.putDataCells(edited);
    std::vector<UString> log;
    const bool allCells = table.update(log);
    for (const UString& line : log)
        out << toUtf8(line) << '\n';
    writeDxfFile(table.drawing(), args.output);
    flushOutput(out);
    return allCells ? kDone : kFailed;
}

} // namespace

int runBatch(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    try {
        const BatchArguments args = parseBatchArguments(argv);
        return args.command == BatchArguments::Command::Extract ? extract(args, out, err) : apply(args, out, err);
    } catch (const UsageError& e) {
        err << "error: " << e.what() << '\n' << kBatchUsage;
        return kUsage;
    } catch (const std::exception& e) {
        err << "error: " << e.what() << '\n';
        return kFailed;
    }
}

} // namespace qv::standin
