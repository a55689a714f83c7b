/*
 * Keeps what a run has finished in two places, a file on disk and a map in memory. Constructing it
 * for a resumed run loads the whole records of the file into the map and cuts the file after the
 * last of them; otherwise a leftover file is deleted. Each new record goes to the file first and
 * then to the map. Deleting the file at the end leaves the map as it was.
 */
#include "standin/batch/run_manifest.h"

#include "standin/dxf/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace qv::standin {

namespace {

// A record: "<length of the path> <length of the payload>\n", the path, the payload, "\n".
bool readRecord(const std::string& bytes, std::size_t& pos, std::string& drawing, std::string& payload) {
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string::npos)
        return false;
    std::size_t pathLength = 0, payloadLength = 0;
    if (std::sscanf(bytes.c_str() + pos, "%zu %zu", &pathLength, &payloadLength) != 2)
        return false;
    const std::size_t start = end + 1;
    // The size is tested first, so that the byte looked at lies inside the buffer. With "3 5\n" at
    // pos 0, start is 4, the path takes bytes 4 to 6, the payload 7 to 11, the LF must be byte 12
    // and pos becomes 13.
    if (bytes.size() < start + pathLength + payloadLength + 1 || bytes[start + pathLength + payloadLength] != '\n')
        return false;
    drawing = bytes.substr(start, pathLength);
    payload = bytes.substr(start + pathLength, payloadLength);
    pos = start + pathLength + payloadLength + 1;
    return true;
}

} // namespace

RunManifest::RunManifest(std::string path, bool resume) : path_(std::move(path)) {
    if (resume && std::filesystem::exists(path_)) {
        const std::string bytes = readInputFile(path_);
        std::size_t pos = 0;
        std::string drawing, payload;
        // pos moves only past a whole record, so after the loop it is the length worth keeping. A
        // drawing recorded twice keeps its later payload.
        while (readRecord(bytes, pos, drawing, payload))
            done_[drawing] = payload;
        // What a kill cut short goes, so that new records follow whole ones.
        std::filesystem::resize_file(path_, pos);
    } else {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

void RunManifest::record(const std::string& drawing, const std::string& payload) {
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    if (!file)
        throw std::runtime_error(path_ + ": " + std::strerror(errno));
    const std::string record =
        std::to_string(drawing.size()) + ' ' + std::to_string(payload.size()) + '\n' + drawing + payload + '\n';
    const bool written = std::fwrite(record.data(), 1, record.size(), file) == record.size();
    // fclose stands first in the test so that the file is closed even after a short write; it also
    // flushes, so its own failure counts as a failed write.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error(path_ + ": " + std::strerror(errno));
    // Reached only once the file holds the record, so done() does not run ahead of the disk.
    done_[drawing] = payload;
}

void RunManifest::remove() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

} // namespace qv::standin
