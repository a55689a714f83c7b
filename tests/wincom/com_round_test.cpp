// The tool's acquisition and update against a host in another process, through COM and the Win32 window
// functions, compared with the same round against the in-memory host in this process.
#include "app/zarn_vnt_form.h"
#include "host/com/com_apartment.h"
#include "host/com/com_automation_server.h"
#include "host/com/dispatch.h"
#include "host/host_link.h"
#include "host/memory/memory_automation.h"
#include "host/memory/memory_windows.h"
#include "platform/win/win32_window_system.h"
#include "tests/support/fake_platform.h"
#include "tests/wincom/round_drawing.h"
#include "tests/wincom/test_host_process.h"
#include "text/portable_width_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace qv::wincom {
namespace {

using host::com::ComAutomationServer;
using host::com::ComError;
using host::com::Dispatch;
using host::com::Variant;

struct RoundResult {
    std::vector<UString> log;
    UString caption;
    std::vector<UString> errors;
    host::WindowHandle hostWindow = 0;
    std::vector<UString> acquiredCells; // row by row, as 取得 filled the grid
    int columns = 0;                    // of the grid 取得 filled, its heading column included
};

RoundResult runRound(host::AutomationServer& server, host::WindowSystem& windows,
                     void (*edit)(StringGrid&) = editRoundGrid) {
    testing::FakePlatform platform;
    testing::MemoryIni ini;
    TzarnVNTForm form{FormServices{platform, ini, server, windows, portableWidthMapping()}};
    form.FormCreate();
    form.dispatch([&] { form.Button1Click(); });
    std::vector<UString> cells;
    for (int row = 0; row < form.StringGrid1.RowCount(); ++row)
        for (int col = 0; col < form.StringGrid1.ColCount(); ++col)
            cells.push_back(form.StringGrid1.cell(col, row));
    const int columns = form.StringGrid1.ColCount();
    edit(form.StringGrid1);
    form.dispatch([&] { form.Button2Click(); });
    return {form.Memo1.Lines(), form.Window.Caption(), platform.errors, form.acadCtrl().AcadWindow(), cells, columns};
}

// The host's application object, late-bound, for what only the test host answers.
Dispatch testHostApplication() {
    host::com::ComPtr<IUnknown> running;
    host::com::check(GetActiveObject(kTestHostClass, nullptr, running.put()), u"GetActiveObject");
    host::com::ComPtr<IDispatch> application;
    host::com::check(running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(application.put())),
                     u"QueryInterface");
    return Dispatch(application);
}

bool progIdServedByTestHost() {
    CLSID served{};
    return SUCCEEDED(CLSIDFromProgID(reinterpret_cast<const wchar_t*>(host::kHostProgId), &served)) &&
           served == kTestHostClass;
}

class ComRound : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine with the real host keeps its registration; the test host is registered only on purpose.
        if (!progIdServedByTestHost())
            GTEST_SKIP() << "the host's ProgID is not registered for the test host (wincom_test_host.exe /register)";
    }

    host::com::ComApartment apartment;
};

TEST_F(ComRound, AcquisitionAndUpdateAcrossProcessesMatchTheInProcessHost) {
    TestHostProcess process;
    ComAutomationServer server;
    platform::win::Win32WindowSystem windows;
    const RoundResult remote = runRound(server, windows);
    const Dispatch application = testHostApplication();

    host::memory::MemoryDrawing drawing(u"C:\\drawings\\round.dwg");
    buildRoundDrawing(drawing);
    constexpr host::WindowHandle kFrame = 0x4711;
    host::memory::MemoryAutomationServer memoryServer(drawing, kFrame);
    host::memory::MemoryWindowSystem memoryWindows;
    memoryWindows.windows.push_back({0x4712, kDecoyTitle, kDecoyClass});
    memoryWindows.windows.push_back({kFrame, kHostFrameTitle, kHostFrameClass});
    const RoundResult local = runRound(memoryServer, memoryWindows);

    EXPECT_TRUE(remote.errors.empty()) << toUtf8(remote.errors.empty() ? u"" : remote.errors.front());
    EXPECT_TRUE(local.errors.empty());
    EXPECT_EQ(remote.log, local.log);
    EXPECT_EQ(remote.caption, local.caption);
    EXPECT_EQ(remote.caption, u"C:\\drawings\\round.dwg");
    EXPECT_EQ(toUtf8(application.get(u"DrawingDump").toString(u"DrawingDump")), dumpDrawing(drawing));
    // The update did change the drawing: a rewrite, an erase and a copy.
    EXPECT_NE(dumpDrawing(drawing).find("'15'"), std::string::npos);
    // The new text copied from the right-aligned one stands one row below it, where it was typed; the host works
    // out where the wider text begins.
    EXPECT_NE(dumpDrawing(drawing).find("'8 \U0001F529' 2 (13.500,-14.000,0.000) (19.000,-14.000,0.000)"),
              std::string::npos);

    // Both commands cancelled the host's command through its frame window, never through the decoy.
    EXPECT_EQ(remote.hostWindow, static_cast<host::WindowHandle>(application.get(u"HWND").toInt64(u"HWND")));
    EXPECT_EQ(application.get(u"ReceivedCommands").toString(u"ReceivedCommands"), u"1:4:\u0003\n1:4:\u0003\n");
}

// Paragraph texts answer late-bound on the entity's own object: the same grid, and the same rewrite with a line
// break, erase and copy of a paragraph text, as in this process.
TEST_F(ComRound, ParagraphTextsAcrossProcessesMatchTheInProcessHost) {
    TestHostProcess process(L"/paragraphs");
    ComAutomationServer server;
    platform::win::Win32WindowSystem windows;
    const RoundResult remote = runRound(server, windows, editParagraphRoundGrid);
    const Dispatch application = testHostApplication();

    host::memory::MemoryDrawing drawing(u"C:\\drawings\\round.dwg");
    buildParagraphRoundDrawing(drawing);
    constexpr host::WindowHandle kFrame = 0x4711;
    host::memory::MemoryAutomationServer memoryServer(drawing, kFrame);
    host::memory::MemoryWindowSystem memoryWindows;
    memoryWindows.windows.push_back({kFrame, kHostFrameTitle, kHostFrameClass});
    const RoundResult local = runRound(memoryServer, memoryWindows, editParagraphRoundGrid);

    EXPECT_TRUE(remote.errors.empty()) << toUtf8(remote.errors.empty() ? u"" : remote.errors.front());
    EXPECT_TRUE(local.errors.empty());
    EXPECT_EQ(remote.acquiredCells, local.acquiredCells);
    EXPECT_NE(std::find(remote.acquiredCells.begin(), remote.acquiredCells.end(), u"Bolt\nM10"),
              remote.acquiredCells.end());
    EXPECT_EQ(remote.log, local.log);
    const std::string dump = dumpDrawing(drawing);
    EXPECT_EQ(toUtf8(application.get(u"DrawingDump").toString(u"DrawingDump")), dump);
    // The rewrite, the erase of the formatted paragraph text and the copy of the two-line one all happened.
    EXPECT_NE(dump.find("'Bolt\\PM12' 1 (1.000,-6.000,0.000)"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("4' 3"), std::string::npos) << dump;
    EXPECT_NE(dump.find("AcDbMText 'Nut\\PM10' 1 (1.000,-11.000,0.000)"), std::string::npos) << dump;
}

// Block references and table objects answer late-bound on their own objects, their definitions through the
// document's block table: each gives the same grid, log and writes as in this process.
TEST_F(ComRound, BlockReferencesAndTableObjectsAcrossProcessesMatchTheInProcessHost) {
    struct Case {
        const wchar_t* hostArguments;
        void (*build)(host::memory::MemoryDrawing&);
        void (*edit)(StringGrid&);
        std::vector<UString> acquiredCells; // the grid's first two cells of its first two rows
        UString update;                     // the update's last log line
        std::vector<std::string> written;   // parts of the drawing's dump after the update
    };
    const Case cases[] = {
        {L"/blocks",
         buildBlockRoundDrawing,
         editBlockRoundGrid,
         {u"品名", u"数量", u"ボルト", u"12"},
         // The caption of the block is refused; the attributes are written, the emptied one kept.
         u"[更新] 編集 = 2, 追加 = 0, 削除 = 0",
         {"NAME 'ナット' 0", "QTY '' 2", "(139.000,41.000,0.000)", "SECRET 'hidden'"}},
        {L"/table",
         buildTableRoundDrawing,
         editTableRoundGrid,
         {u"部品表", u"", u"品名", u"数量"},
         u"[更新] 編集 = 1, 追加 = 1, 削除 = 1",
         // The header under its whole-content formatting, the cleared cell and the filled one.
         {"'{\\fArial|b1;部品一覧}' '' '' '品名' '数量' '備考' 'Bolt' '' '\\C1;Nut'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(UString(reinterpret_cast<const char16_t*>(c.hostArguments))));
        TestHostProcess process(c.hostArguments);
        ComAutomationServer server;
        platform::win::Win32WindowSystem windows;
        const RoundResult remote = runRound(server, windows, c.edit);
        const Dispatch application = testHostApplication();

        host::memory::MemoryDrawing drawing(u"C:\\drawings\\round.dwg");
        c.build(drawing);
        constexpr host::WindowHandle kFrame = 0x4711;
        host::memory::MemoryAutomationServer memoryServer(drawing, kFrame);
        host::memory::MemoryWindowSystem memoryWindows;
        memoryWindows.windows.push_back({kFrame, kHostFrameTitle, kHostFrameClass});
        const RoundResult local = runRound(memoryServer, memoryWindows, c.edit);

        EXPECT_TRUE(remote.errors.empty()) << toUtf8(remote.errors.empty() ? u"" : remote.errors.front());
        EXPECT_TRUE(local.errors.empty());
        EXPECT_EQ(remote.acquiredCells, local.acquiredCells);
        // Row 0 and column 0 are the grid's headings.
        const auto cell = [&](int col, int row) {
            const auto at = static_cast<std::size_t>(row * remote.columns + col);
            return at < remote.acquiredCells.size() ? remote.acquiredCells[at] : UString(u"<none>");
        };
        EXPECT_EQ((std::vector<UString>{cell(1, 1), cell(2, 1), cell(1, 2), cell(2, 2)}), c.acquiredCells);
        EXPECT_EQ(remote.log, local.log);
        ASSERT_FALSE(remote.log.empty());
        EXPECT_EQ(remote.log.back(), c.update);
        const std::string dump = dumpDrawing(drawing);
        EXPECT_EQ(toUtf8(application.get(u"DrawingDump").toString(u"DrawingDump")), dump);
        for (const std::string& part : c.written)
            EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    }
}

// A reference's attributes read as texts though their objects answer to no text interface; the definition and
// the one nested in it come from the block table by name; an invisible attribute says so.
TEST_F(ComRound, BlockViewsCrossTheProcessBoundary) {
    TestHostProcess process(L"/blocks");
    ComAutomationServer server;
    const auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    const auto set = host::GetTempSelectionSet(*document);
    set->SelectOnScreen({0}, {host::kTablePickFilter});
    ASSERT_EQ(set->Count(), 1);
    const auto frame = set->Item(0);
    EXPECT_EQ(frame->queryText(), nullptr);
    EXPECT_EQ(frame->queryTable(), nullptr);
    host::BlockReference* reference = frame->queryBlockReference();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Name(), u"FRAME");
    EXPECT_EQ(reference->InsertionPoint(), (Point{100, 50, 0}));
    EXPECT_EQ(reference->XScaleFactor(), 2.0);
    EXPECT_EQ(reference->YScaleFactor(), 1.0);
    EXPECT_EQ(reference->Rotation(), 0.0);

    const auto attributes = reference->GetAttributes();
    ASSERT_EQ(attributes.size(), 5u);
    EXPECT_EQ(attributes[2]->EntityName(), u"AcDbAttribute");
    host::Text* quantity = attributes[2]->queryText();
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->TextString(), u"12");
    EXPECT_EQ(quantity->Alignment(), 2);
    EXPECT_EQ(quantity->TextAlignmentPoint(), (Point{139, 41, 0}));
    ASSERT_NE(attributes[2]->queryAttribute(), nullptr);
    EXPECT_EQ(attributes[2]->queryAttribute()->TagString(), u"QTY");
    EXPECT_FALSE(attributes[2]->queryAttribute()->Invisible());
    EXPECT_TRUE(attributes[4]->queryAttribute()->Invisible());
    quantity->setTextString(u"16");
    EXPECT_EQ(document->ObjectIdToObject(attributes[2]->ObjectID())->queryText()->TextString(), u"16");

    const auto definition = reference->Definition();
    EXPECT_EQ(definition->Name(), u"FRAME");
    EXPECT_EQ(definition->Origin(), (Point{0, 0, 0}));
    ASSERT_EQ(definition->Count(), 5);
    EXPECT_EQ(definition->Item(0)->queryPolyline()->Coordinates(), (std::vector<double>{0, 0, 20, 0, 20, -15, 0, -15}));
    EXPECT_EQ(definition->Item(4)->queryText()->TextString(), u"品名");
    const auto nested = definition->Item(3);
    ASSERT_NE(nested->queryBlockReference(), nullptr);
    EXPECT_FALSE(nested->queryBlockReference()->GetAttributes().size()) << "none, and no array asked for";
    const auto column = nested->queryBlockReference()->Definition();
    EXPECT_EQ(column->Name(), u"COLUMN");
    EXPECT_EQ(column->Item(0)->queryLine()->EndPoint(), (Point{0, -15, 0}));
}

// The bounds of a merged range come back through the four [out] longs; a cell outside the table is the host's
// error.
TEST_F(ComRound, TableViewsCrossTheProcessBoundary) {
    TestHostProcess process(L"/table");
    ComAutomationServer server;
    const auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    const auto set = host::GetTempSelectionSet(*document);
    set->SelectOnScreen({0}, {host::kTablePickFilter});
    ASSERT_EQ(set->Count(), 3);
    const auto entity = set->Item(2);
    EXPECT_EQ(set->Item(1)->queryTable(), nullptr);
    host::Table* table = entity->queryTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->Columns(), 3);
    EXPECT_EQ(table->InsertionPoint(), (Point{100, 50, 0}));
    EXPECT_EQ(table->GetRowHeight(0), 8.0);
    EXPECT_EQ(table->GetColumnWidth(2), 25.0);
    struct Merge {
        int row, col;
        bool merged;
        host::CellRange range;
    };
    for (const Merge& m : {Merge{0, 1, true, {0, 0, 0, 2}}, Merge{2, 1, false, {2, 2, 1, 1}}}) {
        host::CellRange range{-1, -1, -1, -1};
        EXPECT_EQ(table->IsMergedCell(m.row, m.col, range.minRow, range.maxRow, range.minCol, range.maxCol), m.merged)
            << m.row << "," << m.col;
        EXPECT_EQ(range, m.range) << m.row << "," << m.col;
    }
    EXPECT_EQ(table->GetText(2, 2), u"\\C1;Nut");
    table->SetText(1, 2, u"備考");
    EXPECT_EQ(document->ObjectIdToObject(entity->ObjectID())->queryTable()->GetText(1, 2), u"備考");
    try {
        table->GetText(3, 0);
        FAIL() << "a cell outside the table must fail";
    } catch (const ComError& error) {
        EXPECT_EQ(error.message(), u"The cell lies outside the table. (GetText, HRESULT 0x80004005)");
    }
}

// The real host titles its frame with its own name, which the title test does not know: the cancel command goes to
// the frame the automation server reports, once its class and process pass.
TEST_F(ComRound, AFrameTitledWithTheHostsOwnNameGetsTheCancelCommandThroughTheReportedHandle) {
    TestHostProcess process(L"/own-name");
    ComAutomationServer server;
    platform::win::Win32WindowSystem windows;
    const RoundResult round = runRound(server, windows);
    const Dispatch application = testHostApplication();
    EXPECT_TRUE(round.errors.empty()) << toUtf8(round.errors.empty() ? u"" : round.errors.front());
    const auto frame = static_cast<host::WindowHandle>(application.get(u"HWND").toInt64(u"HWND"));
    EXPECT_EQ(windows.windowTitle(frame, host::kWindowTextBufferUnits), kOwnNameFrameTitle);
    EXPECT_EQ(round.hostWindow, frame);
    EXPECT_EQ(application.get(u"ReceivedCommands").toString(u"ReceivedCommands"), u"1:4:\u0003\n1:4:\u0003\n");
}

TEST_F(ComRound, HostFailuresCarryTheHostsTextAndResult) {
    TestHostProcess process;
    ComAutomationServer server;
    const auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    try {
        document->ObjectIdToObject(0x7FFFFFFF00000001);
        FAIL() << "an unknown object id must fail";
    } catch (const ComError& error) {
        EXPECT_EQ(error.result(), E_FAIL);
        EXPECT_EQ(error.message(), u"Invalid object id. (ObjectIdToObject, HRESULT 0x80004005)");
    }
    try {
        document->SelectionSets()->Item(7);
        FAIL() << "an index past the end must fail";
    } catch (const ComError& error) {
        EXPECT_EQ(error.message(), u"Index out of range. (Item, HRESULT 0x80004005)");
    }
}

TEST_F(ComRound, TypedInterfacesAndObjectIdsCrossTheProcessBoundary) {
    TestHostProcess process;
    ComAutomationServer server;
    const auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    const auto set = host::GetTempSelectionSet(*document);
    set->SelectOnScreen({0}, {u"TEXT,*LINE"});
    ASSERT_EQ(set->Count(), 9);
    const auto text = set->Item(8);
    ASSERT_NE(text->queryText(), nullptr);
    EXPECT_EQ(text->queryLine(), nullptr);
    EXPECT_EQ(text->queryText()->TextString(), u"ﾅｯﾄ\U00020BB7");
    // The test host takes an object id only as a 64-bit integer, as the 64-bit host declares it.
    const auto same = document->ObjectIdToObject(text->ObjectID());
    EXPECT_EQ(same->EntityName(), u"AcDbText");
    EXPECT_EQ(set->Item(0)->queryPolyline()->Coordinates(), (std::vector<double>{0, 0, 20, 0, 20, -15, 0, -15}));
    EXPECT_TRUE(set->Item(0)->queryPolyline()->Closed());
    // The box comes back through two [out] variants.
    Point low{}, high{};
    text->queryText()->GetBoundingBox(low, high);
    EXPECT_EQ(low, (Point{1, -14, 0}));
    EXPECT_EQ(high, (Point{8, -11.5, 0}));
}

// A paragraph text is one by its class name and answers on the entity's own object; a single-line text is none.
TEST_F(ComRound, ParagraphTextViewsCrossTheProcessBoundary) {
    TestHostProcess process(L"/paragraphs");
    ComAutomationServer server;
    const auto document = server.activeObject(host::kHostProgId)->ActiveDocument();
    const auto set = host::GetTempSelectionSet(*document);
    set->SelectOnScreen({0}, {host::kTablePickFilter});
    ASSERT_EQ(set->Count(), 9);
    const auto text = set->Item(4);
    EXPECT_EQ(text->queryMText(), nullptr);
    const auto caption = set->Item(5);
    EXPECT_EQ(caption->EntityName(), u"AcDbMText");
    EXPECT_EQ(caption->queryText(), nullptr);
    host::MText* mtext = caption->queryMText();
    ASSERT_NE(mtext, nullptr);
    EXPECT_EQ(mtext->TextString(), u"{\\fArial|b0|i0;数量}");
    EXPECT_EQ(mtext->AttachmentPoint(), 5);
    EXPECT_EQ(mtext->InsertionPoint(), (Point{15, -2.5, 0}));
    EXPECT_EQ(mtext->Height(), 2.5);
    EXPECT_EQ(mtext->Width(), 0.0);
    mtext->setInsertionPoint({15, -3, 0});
    EXPECT_EQ(document->ObjectIdToObject(caption->ObjectID())->queryMText()->InsertionPoint(), (Point{15, -3, 0}));
    Point low{}, high{};
    mtext->GetBoundingBox(low, high);
    EXPECT_LT(low[0], 15.0);
    EXPECT_GT(high[0], 15.0);
}

// The host hands out one document object per open drawing, and the tool tells openings apart by it: the same
// across calls and commands, another once the drawing is opened again.
TEST_F(ComRound, OneOpeningIsOneDocumentObject) {
    TestHostProcess process;
    ComAutomationServer server;
    const auto opening = server.activeObject(host::kHostProgId)->ActiveDocument()->Opening();
    EXPECT_TRUE(server.activeObject(host::kHostProgId)->ActiveDocument()->Opening()->sameAs(*opening));
    const Variant name = Variant::string(u"C:\\drawings\\round.dwg");
    testHostApplication().call(u"Reopen", {&name});
    EXPECT_FALSE(server.activeObject(host::kHostProgId)->ActiveDocument()->Opening()->sameAs(*opening));
}

// A host that quit under the tool is not one refused call, which a cell or the pick may pass over: every call
// after it fails the same way, so it ends the command.
TEST_F(ComRound, CallsIntoAHostThatQuitEndTheCommand) {
    ComAutomationServer server;
    std::unique_ptr<host::Document> document;
    {
        TestHostProcess process;
        document = server.activeObject(host::kHostProgId)->ActiveDocument();
        ASSERT_EQ(document->FullName(), u"C:\\drawings\\round.dwg");
        process.stop();
    }
    try {
        document->FullName();
        FAIL() << "a call into a host that quit must fail";
    } catch (const host::HostGone& gone) {
        EXPECT_TRUE(std::string(gone.what()).find("FullName") != std::string::npos) << gone.what();
    }
}

// A ProgID no one registered is a host that is not installed, said in the user's words with the system's after.
TEST_F(ComRound, AHostThatIsNotInstalledIsSaidSoInTheUsersWords) {
    ComAutomationServer server;
    for (const auto& call :
         std::initializer_list<std::function<void()>>{[&] { server.hasActiveObject(u"Qorvex.NoSuchHost"); },
                                                      [&] { server.activeObject(u"Qorvex.NoSuchHost"); }}) {
        try {
            call();
            FAIL() << "an unknown ProgID must fail";
        } catch (const host::HostNotInstalled& error) {
            const UString& message = error.message();
            EXPECT_EQ(message.rfind(UString(host::HostNotInstalled::kMessage) + u"\n", 0), 0u) << error.what();
            EXPECT_NE(message.find(u"HRESULT 0x800401F3"), UString::npos) << error.what();
            EXPECT_NE(message.find(u"Qorvex.NoSuchHost"), UString::npos) << error.what();
        }
    }
}

TEST_F(ComRound, RunningStateFollowsTheHostProcess) {
    ComAutomationServer server;
    {
        TestHostProcess process;
        EXPECT_TRUE(host::IsHostRunning(server));
        process.stop();
        EXPECT_FALSE(host::IsHostRunning(server));
    }
    EXPECT_THROW(server.activeObject(host::kHostProgId), ComError);
}

} // namespace
} // namespace qv::wincom
