/*
 * Reads the tables of many drawings into one register, and writes the edited cells of a register
 * back into the drawings. Each drawing is handled by a worker process, whose answer comes back as
 * TSV bytes; the manifest keeps the same bytes, so one function can unpack both a fresh answer and
 * one from an interrupted run. Results are stored by the drawing's index, so registers and reports
 * follow the input order whichever worker finishes first. The manifest is removed only once all
 * the workers' answers are in.
 */
#include "standin/batch/archive_run.h"

#include "standin/batch/batch_table.h"
#include "standin/batch/drawing_workers.h"
#include "standin/batch/pick_settings.h"
#include "standin/batch/register.h"
#include "standin/batch/run_manifest.h"
#include "standin/batch/sha256.h"
#include "standin/batch/table_file.h"
#include "standin/batch/tsv_encoding.h"
#include "standin/dxf/code_page.h"
#include "standin/dxf/dxf_reader.h"
#include "standin/dxf/dxf_writer.h"
#include "standin/dxf/file_replacement.h"
#include "standin/dxf/input_file.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace qv::standin {

namespace {

constexpr int kDone = 0, kFailedSome = 1;

// A worker's answer travels as TSV: its first row the outcome, the others what goes with it.
std::string pack(const TsvRows& rows) {
    return formatTsv(rows);
}

TsvRows unpack(const std::string& bytes) {
    UString text = fromUtf8(bytes);
    // A byte order mark left in place would become part of the first field, the status, which
    // would then equal none of the known ones.
    if (!text.empty() && text.front() == u'\uFEFF')
        text.erase(0, 1);
    return parseTsv(text);
}

// Reads one drawing from bytes already read; throws what readDxf throws.
Drawing readDrawing(const SourceBytes& bytes, const std::string& path, const std::optional<std::string>& encoding) {
    ReadOptions options;
    if (encoding) {
        options.encoding = converterForName(*encoding);
        // A name the reader does not know would otherwise leave the drawing to be examined.
        if (!options.encoding)
            throw std::runtime_error("unknown encoding \"" + *encoding + "\"");
    }
    return readDxf(bytes, path, options);
}

// Progress on standard error: a bar redrawn in place on a terminal, else a line at every tenth of the drawings
// (a log file of a thousand redrawn bars helps nobody).
class Progress {
public:
    // The bar needs both: the stream is std::cerr itself and standard error is a terminal. Another
    // stream passed in gets the plain lines.
    Progress(std::ostream& err, std::size_t total)
        : err_(err), total_(total), bar_(&err == &std::cerr && ::isatty(STDERR_FILENO)) {}
    // Call it once for each finished drawing and not more than total_ times: it divides by total_,
    // and a done_ above total_ would make width - filled wrap round.
    void step(bool failed) {
        ++done_;
        failed_ += failed ? 1 : 0;
        if (bar_) {
            // Integer division rounds down: 5 of 20 drawings fill 30 * 5 / 20 = 7 places, and the
            // bar is full only at the last drawing.
            const std::size_t width = 30, filled = width * done_ / total_;
            err_ << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << done_ << '/'
                 << total_ << " drawings, " << failed_ << " failed" << std::flush;
            if (done_ == total_)
                err_ << '\n';
        } else if (done_ == total_ || done_ * 10 / total_ != (done_ - 1) * 10 / total_) {
            err_ << done_ << '/' << total_ << " drawings done, " << failed_ << " failed\n";
        }
    }

private:
    std::ostream& err_;
    std::size_t total_, done_ = 0, failed_ = 0;
    bool bar_;
};

// The drawings named on the command line come first, then those of the list file. Blank lines are
// skipped, but spaces are kept as part of a path.
std::vector<std::string> drawingPaths(const BatchArguments& args) {
    std::vector<std::string> paths = args.drawings;
    if (!args.listFile.empty()) {
        std::istringstream list(readInputFile(args.listFile));
        for (std::string line; std::getline(list, line);) {
            // getline leaves the carriage return of a list with Windows line ends, and no file
            // would be found under that name.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                paths.push_back(line);
        }
    }
    return paths;
}

// A harvested drawing as the worker hands it over and the manifest keeps it: its outcome and pick settings, the
// grid's column widths, then the cells.
std::string packEntry(const RegisterEntry& entry) {
    // unpackEntry reads these fields by position, and manifests of earlier runs hold them in this
    // order, so a new field belongs at the end. The second row is there even when it has no
    // widths, so that the cells start at the third.
    TsvRows rows{{fromUtf8(entry.status), fromUtf8(entry.sha256), fromUtf8(entry.message), fromUtf8(entry.pick.window),
                  fromUtf8(entry.pick.tolerance), fromUtf8(entry.pick.encoding), fromUtf8(entry.pick.layout)},
                 {}};
    for (int width : entry.widthPixels)
        rows[1].push_back(fromUtf8(std::to_string(width)));
    rows.insert(rows.end(), entry.cells.begin(), entry.cells.end());
    return pack(rows);
}

RegisterEntry unpackEntry(const std::string& path, const std::string& bytes) {
    TsvRows rows = unpack(bytes);
    // Makes sure that the outcome and width rows exist, so that rows[0], rows[1] and rows.begin()
    // + 2 are valid for short input too.
    rows.resize(std::max<std::size_t>(rows.size(), 2));
    // A manifest left by a run of a version that kept no pick settings has three fields, one that kept no layout
    // six; its drawings then record none of them, and a push of them takes its options as before.
    rows[0].resize(7);
    // RegisterEntry takes the hash before the status while the packed row has the status first,
    // hence index 1 before index 0.
    RegisterEntry entry{path,
                        toUtf8(rows[0][1]),
                        toUtf8(rows[0][0]),
                        toUtf8(rows[0][2]),
                        {},
                        {},
                        "",
                        PickSettings{toUtf8(rows[0][3]), toUtf8(rows[0][4]), toUtf8(rows[0][5]), toUtf8(rows[0][6])}};
    // Widths and cells are taken only from a drawing that was read. For another one the second row
    // is passed over, as stoi would throw on an empty field in it.
    if (entry.status == kRead) {
        for (const UString& width : rows[1])
            entry.widthPixels.push_back(std::stoi(toUtf8(width)));
        entry.cells.assign(rows.begin() + 2, rows.end());
    }
    return entry;
}

// Turns a failure to read the drawing or find its table into an entry with a status and message
// instead of throwing. Success sets no status, so it relies on the one a new RegisterEntry starts
// with.
RegisterEntry harvestOne(const std::string& path, const BatchArguments& args) {
    RegisterEntry entry;
    entry.path = path;
    // Recorded first without a tolerance text, so that a drawing that fails early still shows its
    // options; it is replaced once the table can give the tolerance.
    entry.pick = recordedPick(args, "");
    // Works on the entry as filled so far, so a failure after the hash was taken keeps the hash.
    const auto fail = [&](const char* status, const std::exception& e) {
        entry.status = status;
        entry.message = e.what();
        return entry;
    };
    SourceBytes bytes;
    try {
        bytes = mapInputFile(path);
    } catch (const std::exception& e) {
        return fail(kUnreadable, e);
    }
    // Taken from the same bytes the cells are read from. push compares it with the file to tell
    // whether the drawing is still the harvested one.
    entry.sha256 = sha256Hex(bytes);
    std::ostringstream log;
    // An optional lets the table be built in one try block and used in the next, which gives the
    // two failures different statuses: kUnreadable for the drawing, kNoTable for its table.
    std::optional<BatchTable> table;
    try {
        table.emplace(readDrawing(bytes, path, args.encoding), args.window, args.tolerance, log, args.layout);
    } catch (const std::exception& e) {
        return fail(kUnreadable, e);
    }
    entry.pick = recordedPick(args, table->toleranceText());
    try {
        table->acquire(log);
    } catch (const std::exception& e) {
        return fail(kNoTable, e);
    }
    entry.widthPixels = table->dataColumnWidths();
    entry.cells = table->dataCells();
    return entry;
}

// A worker that finished sends its own entry, which may itself report a failure. One that did not
// finish leaves no bytes to unpack, so the entry is made here, with no hash and no cells.
RegisterEntry harvestEntry(const std::string& path, const WorkerResult& result, const BatchArguments& args) {
    if (result.outcome == WorkerResult::Outcome::Done)
        return unpackEntry(path, result.output);
    RegisterEntry entry;
    entry.path = path;
    entry.pick = recordedPick(args, "");
    entry.status = result.outcome == WorkerResult::Outcome::TimedOut ? kTimedOut : kFailed;
    entry.message = result.reason;
    return entry;
}

// What became of one drawing in a push. Besides the statuses listed, a dry run gives "would
// update", and a manifest record may hold kWriting, which push resolves before it reports. The
// lines also carry the notes on numbers kept as drawn.
struct PushOutcome {
    std::string status; // updated, unchanged, refused, failed
    std::string message;
    std::vector<std::string> lines; // the cells a dry run would change
};

std::string pushTarget(const RegisterEntry& entry, const BatchArguments& args) {
    if (args.inPlace)
        return entry.path;
    // Only the file name is kept, so a/x.dxf and b/x.dxf would both go to x.dxf in the folder;
    // push checks for such a clash before it starts any worker.
    return (std::filesystem::path(args.output) / std::filesystem::path(entry.path).filename()).string();
}

// "007", "-0.50", ".5": digits with at most one decimal point, as a spreadsheet takes for a number.
std::optional<double> plainNumber(const UString& text) {
    const std::string digits = toUtf8(text);
    std::size_t pos = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    const std::size_t start = pos;
    bool point = false, digit = false;
    for (; pos < digits.size(); ++pos) {
        if (digits[pos] == '.' && !point)
            point = true;
        else if (digits[pos] >= '0' && digits[pos] <= '9')
            digit = true;
        else
            return std::nullopt;
    }
    // A lone sign, a lone point and an empty text get this far without a digit and are no numbers.
    if (!digit)
        return std::nullopt;
    double value = 0;
    // from_chars takes no leading plus sign, so it starts after the sign and a minus is applied to
    // the result.
    std::from_chars(digits.data() + start, digits.data() + digits.size(), value);
    return digits[0] == '-' ? -value : value;
}

// A spreadsheet that opens a CSV file takes a text such as "007" or "0.50" for a number and saves it back as "7" or
// "0.5", though nobody edited it. A cell of a CSV register whose text is the drawing's number written another way
// keeps the drawing's text; the lines say which.
std::vector<std::string> keepNumbersAsDrawn(TsvRows& cells, const TsvRows& current) {
    std::vector<std::string> kept;
    // Goes only over the cells both sides have, so tables of different shapes do no harm here.
    for (std::size_t r = 0; r < cells.size() && r < current.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size() && c < current[r].size(); ++c) {
            if (cells[r][c] == current[r][c])
                continue;
            // With 007 drawn and 7 in the register both are 7, so the cell goes back to 007. With
            // 8 in the register the values differ and the edit stands, as it does when either text
            // is no plain number, such as A7 or 1e5.
            const std::optional<double> drawn = plainNumber(current[r][c]), edited = plainNumber(cells[r][c]);
            if (!drawn || !edited || *drawn != *edited)
                continue;
            kept.push_back("kept Row= " + std::to_string(r + 1) + ", Col= " + std::to_string(c + 1) + ": \"" +
                           toUtf8(current[r][c]) + "\" (the register's \"" + toUtf8(cells[r][c]) +
                           "\" is the same number as a spreadsheet writes it)");
            cells[r][c] = current[r][c];
        }
    return kept;
}

// The status of a manifest record made just before a drawing is replaced; the record's second
// field is the SHA-256 of the new file, not a message.
constexpr char kWriting[] = "writing";

// Writes the drawing as writeDxfFile does, after telling the manifest which SHA-256 the new file has: a run killed
// between the two leaves a drawing --resume can tell apart from the harvested one it would otherwise refuse.
void writePushed(const Drawing& drawing, const std::string& path, const std::string& target, RunManifest* manifest) {
    // The whole file is made in memory first, so that the recorded hash is of exactly the bytes
    // that are then written.
    const std::string bytes = writeDxf(drawing);
    if (manifest)
        manifest->record(path, pack({{fromUtf8(kWriting), fromUtf8(sha256Hex(bytes))}}));
    try {
        replaceFile(target, [&](const PutBytes& put) { put(bytes); });
    } catch (const FileReplacementError& e) {
        throw std::runtime_error(target + ": the drawing cannot be written: " + e.what());
    }
}

// Runs in a worker and returns the packed outcome. Its checks go from the file to the pick to the
// cells, and nothing is written until all have passed and a change is left to make.
std::string pushOne(const RegisterEntry& entry, const BatchArguments& args, RunManifest* manifest) {
    const auto answer = [](const std::string& status, const std::string& message,
                           const std::vector<std::string>& lines = {}) {
        TsvRows rows{{fromUtf8(status), fromUtf8(message)}};
        for (const std::string& line : lines)
            rows.push_back({fromUtf8(line)});
        return pack(rows);
    };
    SourceBytes bytes;
    try {
        bytes = mapInputFile(entry.path);
    } catch (const std::exception& e) {
        return answer("failed", e.what());
    }
    // The register's cells belong to the table as it was harvested; put into a drawing edited
    // since, they could undo that work or land in the wrong cells.
    if (sha256Hex(bytes) != entry.sha256)
        return answer("refused", "the drawing has changed since it was harvested");
    Pick pick;
    try {
        pick = pushPick(entry.pick, args);
    } catch (const PickMismatch& e) {
        return answer("refused", e.what());
    }
    try {
        std::ostringstream log;
        BatchTable table(readDrawing(bytes, entry.path, pick.encoding), pick.window, pick.tolerance, log, pick.layout);
        table.acquire(log);
        const TsvRows current = table.dataCells();
        TsvRows cells = entry.cells;
        // Brings the register's cells to the table's present number of rows and columns before
        // they are compared with it and put in. A table without rows has no first row to ask,
        // hence the 0.
        fitToShape(cells, current.size(), current.empty() ? 0 : current.front().size());
        std::vector<std::string> kept;
        // Must come before putDataCells: a 7 put in for a drawn 007 would count as a pending
        // change.
        if (tableFormatOf(args.drawings.at(0)) == TableFormat::Csv)
            kept = keepNumbersAsDrawn(cells, current);
        table.putDataCells(cells);
        const std::vector<BatchTable::CellChange> planned = table.pendingChanges();
        std::vector<std::string> lines;
        for (const BatchTable::CellChange& change : planned)
            lines.push_back(BatchTable::describe(change, change.state));
        lines.insert(lines.end(), kept.begin(), kept.end());
        // Leaves before anything is written, so a drawing without changes keeps its file as it is,
        // and with -o gets no copy in the folder.
        if (planned.empty())
            return answer("unchanged", "", kept);
        if (args.dryRun)
            return answer("would update", std::to_string(planned.size()) + " cells", lines);
        std::vector<UString> updateLog;
        // A false result does not stop the writing: the drawing is saved with the cells that could
        // be changed, and the outcome is failed with a message that says so.
        const bool allCells = table.update(updateLog);
        std::string counts;
        for (const UString& line : updateLog)
            counts += (counts.empty() ? "" : "; ") + toUtf8(line);
        writePushed(table.drawing(), entry.path, pushTarget(entry, args), manifest);
        return answer(allCells ? "updated" : "failed", allCells ? counts : counts + "; a cell could not be written",
                      kept);
    } catch (const std::exception& e) {
        return answer("failed", e.what());
    }
}

} // namespace

// Registers harvested in parts (a drawing list split over hosts) joined into one, in the order of the parts.
int merge(const BatchArguments& args, std::ostream& out) {
    std::vector<RegisterEntry> entries;
    std::map<std::string, std::string> partOf;
    for (const std::string& part : args.drawings) {
        for (RegisterEntry& entry : readRegister(part, args.csvConverter)) {
            // Throws when a drawing occurs twice, even within one part, as two entries could carry
            // different cells for the same file. The register is written after the loop, so the
            // output is then not touched.
            const auto [at, added] = partOf.emplace(entry.path, part);
            if (!added)
                throw RegisterError(entry.path + " is in both " + at->second + " and " + part);
            entries.push_back(std::move(entry));
        }
    }
    writeRegister(args.output, entries, args.csvConverter);
    const auto read =
        std::count_if(entries.begin(), entries.end(), [](const RegisterEntry& e) { return e.status == kRead; });
    out << "merged " << args.drawings.size() << " parts into " << args.output << ": " << entries.size() << " drawings, "
        << read << " read, " << entries.size() - static_cast<std::size_t>(read) << " not\n";
    return static_cast<std::size_t>(read) == entries.size() ? kDone : kFailedSome;
}

int harvest(const BatchArguments& args, std::ostream& out, std::ostream& err) {
    if (args.merge)
        return merge(args, out);
    const std::vector<std::string> paths = drawingPaths(args);
    // Has a place for each path from the start, so answers can be stored in whatever order they
    // arrive.
    std::vector<RegisterEntry> entries(paths.size());
    RunManifest manifest(args.output + ".manifest", args.resume);
    // Maps a job number to an index in paths. With drawings 0 and 2 of four already done it holds
    // 1 and 3, and job 0 is drawing 1.
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto done = manifest.done().find(paths[i]);
        if (done != manifest.done().end())
            entries[i] = unpackEntry(paths[i], done->second);
        else
            todo.push_back(i);
    }
    if (args.resume)
        out << "resuming: " << paths.size() - todo.size() << " of " << paths.size() << " drawings already done\n";
    Progress progress(err, todo.size());
    // The first function's work reaches this process only through the bytes it returns; the second
    // unpacks them and fills entries.
    runWorkers(
        todo.size(), args.jobs.value_or(processorCount()), args.timeout,
        [&](std::size_t j) { return packEntry(harvestOne(paths[todo[j]], args)); },
        [&](std::size_t j, const WorkerResult& result) {
            RegisterEntry& entry = entries[todo[j]];
            entry = harvestEntry(paths[todo[j]], result, args);
            // Failures and timeouts are recorded too, so a resumed run reports them again without
            // another try.
            manifest.record(entry.path, packEntry(entry));
            progress.step(entry.status != kRead);
        });
    // The register is written before the manifest goes: if writing throws, the finished work is
    // still there for --resume.
    writeRegister(args.output, entries, args.csvConverter);
    manifest.remove();
    std::size_t failed = 0;
    for (const RegisterEntry& entry : entries) {
        if (entry.status == kRead)
            continue;
        ++failed;
        out << entry.status << ' ' << entry.path << ": " << entry.message << '\n';
    }
    out << "harvested " << entries.size() << " drawings into " << args.output << ": " << entries.size() - failed
        << " read, " << failed << " not\n";
    return failed == 0 ? kDone : kFailedSome;
}

int push(const BatchArguments& args, std::ostream& out, std::ostream& err) {
    std::vector<RegisterEntry> entries = readRegister(args.drawings.at(0), args.csvConverter);
    // Points into entries, which must not be added to or moved while work is in use.
    std::vector<const RegisterEntry*> work;
    std::size_t skipped = 0;
    for (const RegisterEntry& entry : entries)
        (entry.status == kRead ? work.push_back(&entry) : void(++skipped));
    // Made once here, before any worker needs it; a dry run leaves no folder behind.
    if (!args.inPlace && !args.output.empty() && !args.dryRun) {
        std::error_code error;
        std::filesystem::create_directories(args.output, error);
        if (error)
            throw RegisterError(args.output + ": " + error.message());
    }
    // A dry run with a folder is checked as well, so it reports the same clash the real run would
    // stop at.
    if (!args.inPlace && !args.output.empty()) {
        std::set<std::string> targets;
        for (const RegisterEntry* entry : work)
            if (!targets.insert(pushTarget(*entry, args)).second)
                throw RegisterError("two drawings would be written to " + pushTarget(*entry, args));
    }
    std::vector<PushOutcome> outcomes(work.size());
    const auto outcomeOf = [](const std::string& bytes) {
        TsvRows rows = unpack(bytes);
        // Gives the first row a message field even if only the status came back.
        rows.at(0).resize(2);
        PushOutcome outcome{toUtf8(rows[0][0]), toUtf8(rows[0][1]), {}};
        for (std::size_t r = 1; r < rows.size(); ++r)
            outcome.lines.push_back(toUtf8(rows[r].at(0)));
        return outcome;
    };
    // A dry run changes nothing, so there is nothing to resume.
    std::optional<RunManifest> manifest;
    if (!args.dryRun)
        manifest.emplace(args.drawings[0] + ".push.manifest", args.resume);
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < work.size(); ++i) {
        // In a dry run done is null. The empty iterator made for record is then never compared, as
        // !done is tested first.
        const std::map<std::string, std::string>* done = manifest ? &manifest->done() : nullptr;
        const auto record = done ? done->find(work[i]->path) : std::map<std::string, std::string>::const_iterator();
        if (!done || record == done->end()) {
            todo.push_back(i);
            continue;
        }
        PushOutcome outcome = outcomeOf(record->second);
        if (outcome.status == kWriting) {
            // Killed while writing: done when the file is the one it was writing, else to do again.
            std::string current;
            try {
                current = sha256Hex(readInputFile(pushTarget(*work[i], args)));
            } catch (const std::exception&) {
            }
            // An unreadable target leaves current empty, which equals no hash. In place, a run
            // killed before the replacement finds the harvested file, does the drawing again and
            // passes pushOne's hash check; one killed after it finds the new file and counts it as
            // updated.
            if (current != outcome.message) {
                todo.push_back(i);
                continue;
            }
            outcome = {"updated", "written before the run was interrupted", {}};
        }
        outcomes[i] = outcome;
    }
    if (args.resume && manifest)
        out << "resuming: " << work.size() - todo.size() << " of " << work.size() << " drawings already done\n";
    Progress progress(err, todo.size());
    runWorkers(
        todo.size(), args.jobs.value_or(processorCount()), args.timeout,
        [&](std::size_t j) { return pushOne(*work[todo[j]], args, manifest ? &*manifest : nullptr); },
        [&](std::size_t j, const WorkerResult& result) {
            const std::string bytes = result.outcome == WorkerResult::Outcome::Done
                                          ? result.output
                                          : pack({{u"failed", fromUtf8(result.reason)}});
            // Follows the worker's writing record under the same path, so a later --resume finds
            // the final outcome.
            if (manifest)
                manifest->record(work[todo[j]]->path, bytes);
            PushOutcome& outcome = outcomes[todo[j]] = outcomeOf(bytes);
            progress.step(outcome.status == "failed" || outcome.status == "refused");
        });
    if (manifest)
        manifest->remove();
    // Indexing a map makes a missing count 0, so statuses that did not occur print as 0 below.
    std::map<std::string, std::size_t> counts;
    for (std::size_t i = 0; i < work.size(); ++i) {
        const PushOutcome& outcome = outcomes[i];
        ++counts[outcome.status];
        out << outcome.status << ' ' << work[i]->path << (outcome.message.empty() ? "" : ": " + outcome.message)
            << '\n';
        for (const std::string& line : outcome.lines)
            out << "  " << line << '\n';
    }
    out << work.size() << " drawings: ";
    if (args.dryRun)
        out << counts["would update"] << " would be updated, ";
    else
        out << counts["updated"] << " updated, ";
    out << counts["unchanged"] << " unchanged, " << counts["refused"] << " refused, " << counts["failed"] << " failed";
    if (skipped > 0)
        out << "; " << skipped << " not read at harvest, left alone";
    out << '\n';
    return counts["refused"] + counts["failed"] == 0 ? kDone : kFailedSome;
}

} // namespace qv::standin
