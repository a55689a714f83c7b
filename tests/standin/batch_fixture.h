/*
 * Runs the batch program as a function call and captures its exit code and both output streams, so
 * tests need no child process. The Batch fixture gives each test a folder named after it, emptied
 * before and removed after the test; file() and path() place names in that folder.
 */
#pragma once
// The batch program run in process over the bundled sample drawing, with a fresh folder for each test's files.
#include "standin/batch/batch_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace qv::standin::testing {

namespace fs = std::filesystem;

inline const std::string kSample = QV_SAMPLE_DRAWING;
inline const std::vector<std::string> kPartsWindow{"--window", "-1", "39", "161", "101"};

// Half-width and full-width characters stay as they are drawn, so the 4 of row 1 and the ４ of row
// 2 are different texts. Empty cells keep their tabs, which gives every row five fields.
inline const std::string kPartsTsv = "番号\t品名\t材質\t数量\t備考\n"
                                     "1\t六角ボルト M10×30\tSS400\t4\t\n"
                                     "2\tﾅｯﾄ M10\tSS400\t４\t\n"
                                     "3\t平ワッシャー\tＳＵＳ３０４\t8\t\n"
                                     "4\tブラケット(ｱﾙﾐ)\tA5052\t2\t\n"
                                     "5\t\t\t\t\n";

struct BatchResult {
    int code = 0;
    std::string out, err;
};

inline BatchResult batch(std::vector<std::string> args, const std::vector<std::string>& more = {}) {
    args.insert(args.end(), more.begin(), more.end());
    std::ostringstream out, err;
    BatchResult run;
    run.code = runBatch(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Binary mode keeps line ends untouched, so contents can be compared byte by byte.
inline std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qv-batch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left under the same name.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& content) {
        const fs::path path = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

} // namespace qv::standin::testing
