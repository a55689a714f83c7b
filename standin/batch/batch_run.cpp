#include "standin/batch/batch_run.h"

#include "standin/batch/archive_run.h"
#include "standin/batch/batch_arguments.h"
#include "standin/batch/batch_table.h"
#include "standin/batch/table_file.h"
#include "standin/batch/tsv.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/dxf/code_page.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "standin/dxf/input_file.h"
#include "standin/dxf/table_block.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace qv::standin {

namespace {

constexpr int kDone = 0, kFailed = 1, kUsage = 2;

Drawing readDrawing(const BatchArguments& args, std::ostream& err) {
    ReadOptions options;
    if (args.encoding) {
        options.encoding = converterForName(*args.encoding);
        if (!options.encoding)
            throw UsageError("unknown encoding \"" + *args.encoding + "\"");
    }
    Drawing drawing = readDxf(mapInputFile(args.drawing), args.drawing, options);
    // A guessed encoding can be wrong; saying which one was taken tells the user when --encoding is needed.
    if (drawing.source.encodingOrigin == EncodingOrigin::Detected && drawing.source.declaredCodePage)
        err << "note: " << args.drawing << " declares the code page \"" << *drawing.source.declaredCodePage
            << "\", which says nothing of its texts' bytes; they are read as " << drawing.source.encoding << '\n';
    else if (drawing.source.encodingOrigin == EncodingOrigin::Detected)
        err << "note: " << args.drawing << " declares no code page; its texts are read as " << drawing.source.encoding
            << '\n';
    return drawing;
}

// A full disk or a closed pipe on standard output must not pass for success.
void flushOutput(std::ostream& out) {
    out.flush();
    if (!out)
        throw BatchFailure(std::string("the standard output cannot be written: ") + std::strerror(errno));
}

int extract(const BatchArguments& args, std::ostream& out, std::ostream& err) {
    BatchTable table(readDrawing(args, err), args.window, args.tolerance, err, args.layout);
    table.acquire(err);
    if (!args.output.empty()) {
        writeTableFile(args.output, table.dataCells(args.merged), table.dataColumnWidths(), args.csvConverter,
                       args.merged ? table.mergedCells() : std::vector<GridRect>());
        return kDone;
    }
    table.writeDataCells(out, args.merged);
    flushOutput(out);
    return kDone;
}

// One line a cell: what it says, where, and the drawing's text against the cell's.
void printChange(std::ostream& out, const BatchTable::CellChange& change, PendingState state, const UString& reason) {
    out << BatchTable::describe(change, state, reason) << '\n';
}

int apply(const BatchArguments& args, std::ostream& out, std::ostream& err) {
    const TableFormat format = tableFormatOf(args.edited);
    TsvRows edited = readTableFile(args.edited, format == TableFormat::Csv ? args.csvConverter : args.tsvConverter);
    BatchTable table(readDrawing(args, err), args.window, args.tolerance, err, args.layout);
    table.acquire(err);
    if (format != TableFormat::Tsv) {
        const TsvRows current = table.dataCells();
        fitToShape(edited, current.size(), current.empty() ? 0 : current.front().size());
    }
    table.putDataCells(edited, args.merged);
    const std::vector<BatchTable::CellChange> planned = table.pendingChanges();
    if (args.dryRun) {
        for (const BatchTable::CellChange& change : planned)
            printChange(out, change, change.state, change.reason);
        flushOutput(out);
        return kDone;
    }
    std::vector<UString> log;
    const bool allCells = table.update(log);
    for (const UString& line : log)
        out << toUtf8(line) << '\n';
    std::vector<BatchTable::CellChange> failures = table.pendingChanges();
    for (const BatchTable::CellChange& change : planned) {
        const auto failure = std::find_if(failures.begin(), failures.end(), [&](const BatchTable::CellChange& f) {
            return f.row == change.row && f.col == change.col && f.state == PendingState::Failed;
        });
        if (failure == failures.end())
            printChange(out, change, change.state, change.state == PendingState::Refused ? change.reason : UString());
        else
            printChange(out, change, PendingState::Failed, failure->reason);
    }
    writeDxfFile(table.drawing(), args.output);
    for (const UString& note : tableWriteNotes(table.drawing()))
        err << "warning: " << toUtf8(note) << '\n';
    flushOutput(out);
    return allCells ? kDone : kFailed;
}

// A run goes through stages (the drawing, the pick, the lists read from it, the grid), each freeing blocks of
// megabytes that the C library would otherwise keep for later: once a large block is freed it raises the size
// from which blocks are mapped on their own, and every later block below it comes from the heap, where freed
// ones stay with the program. A fixed size keeps large blocks mapped, so that freeing one gives its memory back.
void giveBackLargeBlocks() {
#ifdef __GLIBC__
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        return true;
    }();
    (void)once;
#endif
}

} // namespace

int runBatch(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    giveBackLargeBlocks();
    try {
        const BatchArguments args = parseBatchArguments(argv);
        switch (args.command) {
        case BatchArguments::Command::Extract:
            return extract(args, out, err);
        case BatchArguments::Command::Apply:
            return apply(args, out, err);
        case BatchArguments::Command::Harvest:
            return harvest(args, out, err);
        case BatchArguments::Command::Push:
            return push(args, out, err);
        }
        return kUsage;
    } catch (const UsageError& e) {
        err << "error: " << e.what() << '\n' << kBatchUsage;
        return kUsage;
    } catch (const std::bad_alloc&) {
        err << "error: not enough memory\n";
        return kFailed;
    } catch (const std::exception& e) {
        err << "error: " << e.what() << '\n';
        return kFailed;
    }
}

} // namespace qv::standin
