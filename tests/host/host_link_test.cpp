/*
 * Checks how GetTempSelectionSet finds or makes the set named ssTemp, and how IsHostRunning
 * answers for a host that runs, is stopped or is not registered. Each test prepares an in-memory
 * drawing or server and judges the result by the recorded calls, the drawing's list of sets or the
 * error thrown.
 */
#include "host/host_error.h"
#include "host/host_link.h"
#include "host/memory/memory_automation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::host {
namespace {

using memory::MemoryDrawing;

int adds(const MemoryDrawing& drawing) {
    return static_cast<int>(std::count(drawing.calls.begin(), drawing.calls.end(), "SelectionSets.Add"));
}

TEST(TempSelectionSet, ExistingSetIsReusedAndEmptied) {
    MemoryDrawing drawing;
    const ObjectId text = drawing.addText(u"a", 0, {}, {});
    // The set starts with a text in it, so a count of 0 further down proves that it was emptied
    // and not just found.
    drawing.selectionSets = {{u"other", {}}, {u"ssTemp", {text}}};
    auto document = memory::makeApplication(drawing, 0)->ActiveDocument();
    auto set = GetTempSelectionSet(*document);
    EXPECT_EQ(set->Name(), u"ssTemp");
    EXPECT_EQ(set->Count(), 0);
    EXPECT_EQ(adds(drawing), 0);
    EXPECT_EQ(drawing.selectionSets.size(), 2u);
}

TEST(TempSelectionSet, NameMustMatchInLetterCase) {
    MemoryDrawing drawing;
    drawing.selectionSets = {{u"SSTEMP", {}}};
    auto document = memory::makeApplication(drawing, 0)->ActiveDocument();
    GetTempSelectionSet(*document);
    EXPECT_EQ(adds(drawing), 1);
    ASSERT_EQ(drawing.selectionSets.size(), 2u);
    EXPECT_EQ(drawing.selectionSets[1].first, u"ssTemp");
}

TEST(TempSelectionSet, HostErrorsReachTheCaller) {
    MemoryDrawing drawing;
    drawing.failOn("SelectionSets.Count", std::nullopt, u"busy");
    auto document = memory::makeApplication(drawing, 0)->ActiveDocument();
    EXPECT_THROW(GetTempSelectionSet(*document), HostError);
}

TEST(HostRunning, UnknownProgIdIsAnErrorAndNoInstanceIsFalse) {
    MemoryDrawing drawing;
    memory::MemoryAutomationServer server(drawing);
    EXPECT_TRUE(IsHostRunning(server));
    server.running = false;
    EXPECT_FALSE(IsHostRunning(server));
    // The server is already stopped here, so the missing registration alone turns the answer from
    // false into an error.
    server.progIdRegistered = false;
    EXPECT_THROW(IsHostRunning(server), HostError);
}

} // namespace
} // namespace qv::host
