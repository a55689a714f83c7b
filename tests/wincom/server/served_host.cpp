/*
 * Serves an in-memory drawing as automation objects, from the application through the document to
 * selection sets, blocks and entities. Each class passes its member names and their kinds to
 * ServedObject and answers them in invoke, so a new member needs both a list entry and a branch. A
 * member that yields an object wraps the model's object in a served one and hands it over through
 * objectResult. The served objects own the model objects they wrap but only refer to the drawing
 * and the state, which must outlive them.
 */
#include "tests/wincom/server/served_host.h"

#include "host/com/com_error.h"
#include "host/com/host_interfaces.h"
#include "host/memory/memory_automation.h"
#include "tests/wincom/round_drawing.h"

namespace qv::wincom {
namespace {

using host::com::ComError;

// Marked noreturn so that functions with a result, such as invokeMText, can end in this call
// without a return statement.
[[noreturn]] void noSuchMember(const std::u16string& member) {
    throw ComError(DISP_E_MEMBERNOTFOUND, member, u"The object has no such member.");
}

// An entity's query functions give null when it does not offer the view. Turning that into
// DISP_E_MEMBERNOTFOUND makes StartPoint on a text fail as an unknown member instead of reading
// through null.
template <class View>
View& viewOf(View* view, const std::u16string& member) {
    if (!view)
        noSuchMember(member);
    return *view;
}

Variant boolean(bool value) {
    Variant result;
    // Filled by hand because a VT_BOOL true is VARIANT_TRUE, which is -1 and not 1.
    VARIANT* v = result.put();
    v->vt = VT_BOOL;
    v->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

// Declared ahead because entities and documents lead to each other: ServedEntity answers Document,
// and ServedDocument, defined further down, creates entities.
ServedObject* newServedDocument(host::memory::MemoryDrawing& drawing);

class ServedEntity : public ServedObject {
public:
    // One list serves all kinds of entity, so a name in it does not mean that this entity has the
    // member; that depends on the views the entity offers. kPut marks the three members that can
    // be assigned as well as read.
    ServedEntity(std::unique_ptr<host::Entity> entity, host::memory::MemoryDrawing& drawing)
        : ServedObject({{u"EntityName", kGet},
                        {u"Document", kGet},
                        {u"ObjectID", kGet},
                        {u"Copy", kMethod},
                        {u"Delete", kMethod},
                        {u"Update", kMethod},
                        {u"StartPoint", kGet},
                        {u"EndPoint", kGet},
                        {u"Coordinates", kGet},
                        {u"Closed", kGet},
                        {u"TextString", kGet | kPut},
                        {u"Alignment", kGet},
                        {u"InsertionPoint", kGet | kPut},
                        {u"TextAlignmentPoint", kGet | kPut},
                        {u"GetBoundingBox", kMethod},
                        {u"AttachmentPoint", kGet},
                        {u"Width", kGet},
                        {u"Height", kGet},
                        {u"Name", kGet},
                        {u"XScaleFactor", kGet},
                        {u"YScaleFactor", kGet},
                        {u"ZScaleFactor", kGet},
                        {u"Rotation", kGet},
                        {u"HasAttributes", kGet},
                        {u"GetAttributes", kMethod},
                        {u"TagString", kGet},
                        {u"Invisible", kGet},
                        {u"Rows", kGet},
                        {u"Columns", kGet},
                        {u"GetText", kMethod},
                        {u"SetText", kMethod},
                        {u"IsMergedCell", kMethod},
                        {u"GetRowHeight", kMethod},
                        {u"GetColumnWidth", kMethod}}),
          entity_(std::move(entity)), drawing_(drawing) {}

protected:
    // An attribute reads and writes as a text, but its object answers only to the attribute's own interface.
    bool hasInterface(const IID& iid) const override {
        return (iid == host::com::kIidLine && entity_->queryLine()) ||
               (iid == host::com::kIidLWPolyline && entity_->queryPolyline()) ||
               (iid == host::com::kIidText && entity_->queryText() && !entity_->queryAttribute());
    }

    // The members common to all entities come first, then the line and polyline members, which
    // check their view themselves. After that the entity's kind picks the branch. put is true for
    // an assignment, whose new value is argument 0.
    Variant invoke(const std::u16string& member, bool put, const CallArguments& arguments) override {
        if (member == u"EntityName")
            return Variant::string(entity_->EntityName());
        if (member == u"ObjectID")
            return Variant::int64(entity_->ObjectID());
        if (member == u"Document")
            return objectResult(newServedDocument(drawing_));
        if (member == u"Copy")
            return objectResult(new ServedEntity(entity_->Copy(), drawing_));
        // The comma runs the model's call first and then returns an empty Variant, since the
        // member has no result.
        if (member == u"Delete")
            return entity_->Delete(), Variant();
        if (member == u"Update")
            return entity_->Update(), Variant();
        if (member == u"StartPoint")
            return Variant::point(viewOf(entity_->queryLine(), member).StartPoint());
        if (member == u"EndPoint")
            return Variant::point(viewOf(entity_->queryLine(), member).EndPoint());
        if (member == u"Coordinates")
            return Variant::doubles(viewOf(entity_->queryPolyline(), member).Coordinates());
        if (member == u"Closed") {
            Variant closed;
            VARIANT* value = closed.put();
            value->vt = VT_BOOL;
            value->boolVal = viewOf(entity_->queryPolyline(), member).Closed() ? VARIANT_TRUE : VARIANT_FALSE;
            return closed;
        }
        // Paragraph texts, block references and tables are answered in full by their own
        // functions, which throw for a member they do not know. They stand before the text part so
        // that InsertionPoint, which all three share with texts, reaches the right model.
        if (host::MText* mtext = entity_->queryMText())
            return invokeMText(*mtext, member, put, arguments);
        if (host::BlockReference* reference = entity_->queryBlockReference())
            return invokeBlockReference(*reference, member);
        if (host::Table* table = entity_->queryTable())
            return invokeTable(*table, member, arguments);
        // Only the two members a plain text lacks are handled here. For the rest an attribute
        // falls through and is treated as a text.
        if (host::Attribute* attribute = entity_->queryAttribute()) {
            if (member == u"TagString")
                return Variant::string(attribute->TagString());
            if (member == u"Invisible")
                return boolean(attribute->Invisible());
        }
        // A line or polyline that is asked for a text member stops here with
        // DISP_E_MEMBERNOTFOUND.
        host::Text& text = viewOf(entity_->queryText(), member);
        if (member == u"Alignment")
            return Variant::int32(text.Alignment());
        if (member == u"TextString") {
            if (put)
                return text.setTextString(arguments.string(0)), Variant();
            return Variant::string(text.TextString());
        }
        if (member == u"GetBoundingBox") {
            // The two corners go back through the caller's arguments, low at 0 and high at 1; the
            // result itself is empty.
            Point low{}, high{};
            text.GetBoundingBox(low, high);
            arguments.setOut(0, Variant::point(low));
            arguments.setOut(1, Variant::point(high));
            return Variant();
        }
        if (member == u"InsertionPoint") {
            if (put)
                return text.setInsertionPoint(arguments.point(0)), Variant();
            return Variant::point(text.InsertionPoint());
        }
        if (put)
            return text.setTextAlignmentPoint(arguments.point(0)), Variant();
        return Variant::point(text.TextAlignmentPoint());
    }

private:
    // A paragraph text answers on the entity's own object, as the host's does, with the members its model
    // declares; a single-line text's alignment members are not among them.
    static Variant invokeMText(host::MText& mtext, const std::u16string& member, bool put,
                               const CallArguments& arguments) {
        if (member == u"TextString") {
            if (put)
                return mtext.setTextString(arguments.string(0)), Variant();
            return Variant::string(mtext.TextString());
        }
        if (member == u"InsertionPoint") {
            if (put)
                return mtext.setInsertionPoint(arguments.point(0)), Variant();
            return Variant::point(mtext.InsertionPoint());
        }
        if (member == u"AttachmentPoint")
            return Variant::int32(mtext.AttachmentPoint());
        if (member == u"Width")
            return Variant::real(mtext.Width());
        if (member == u"Height")
            return Variant::real(mtext.Height());
        if (member == u"GetBoundingBox") {
            Point low{}, high{};
            mtext.GetBoundingBox(low, high);
            arguments.setOut(0, Variant::point(low));
            arguments.setOut(1, Variant::point(high));
            return Variant();
        }
        noSuchMember(member);
    }

    // The attributes come as an array of objects, as the host gives them.
    Variant invokeBlockReference(host::BlockReference& reference, const std::u16string& member) {
        if (member == u"Name")
            return Variant::string(reference.Name());
        if (member == u"InsertionPoint")
            return Variant::point(reference.InsertionPoint());
        if (member == u"XScaleFactor")
            return Variant::real(reference.XScaleFactor());
        if (member == u"YScaleFactor")
            return Variant::real(reference.YScaleFactor());
        if (member == u"ZScaleFactor")
            return Variant::real(reference.ZScaleFactor());
        if (member == u"Rotation")
            return Variant::real(reference.Rotation());
        if (member == u"HasAttributes")
            return boolean(!reference.GetAttributes().empty());
        if (member == u"GetAttributes") {
            auto attributes = reference.GetAttributes();
            // Without attributes this is an array of length 0, not a missing value.
            SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(attributes.size()));
            if (!array)
                throw host::com::ComError(E_OUTOFMEMORY, member, u"Out of memory.");
            // The Variant owns the array before any element is put, so that an exception in the
            // loop frees it with the elements it already has.
            Variant result = Variant::adoptArray(VT_DISPATCH, array);
            for (LONG i = 0; i < static_cast<LONG>(attributes.size()); ++i) {
                // adopt takes over the reference the new object starts with. SafeArrayPutElement
                // adds one for the array, and element gives its own back at the end of each pass,
                // so the array is left as the only holder.
                const auto element = host::com::ComPtr<IDispatch>::adopt(
                    new ServedEntity(std::move(attributes[static_cast<std::size_t>(i)]), drawing_));
                host::com::check(SafeArrayPutElement(array, &i, element.get()), member);
            }
            return result;
        }
        noSuchMember(member);
    }

    // The bounds of IsMergedCell go back through [out] longs, which the host declares as such.
    static Variant invokeTable(host::Table& table, const std::u16string& member, const CallArguments& arguments) {
        if (member == u"Rows")
            return Variant::int32(table.Rows());
        if (member == u"Columns")
            return Variant::int32(table.Columns());
        if (member == u"InsertionPoint")
            return Variant::point(table.InsertionPoint());
        if (member == u"GetText")
            return Variant::string(table.GetText(arguments.int32(0), arguments.int32(1)));
        if (member == u"SetText")
            return table.SetText(arguments.int32(0), arguments.int32(1), arguments.string(2)), Variant();
        if (member == u"GetRowHeight")
            return Variant::real(table.GetRowHeight(arguments.int32(0)));
        if (member == u"GetColumnWidth")
            return Variant::real(table.GetColumnWidth(arguments.int32(0)));
        if (member == u"IsMergedCell") {
            // The cell is named by arguments 0 and 1, and the four bounds go back in 2 to 5, in
            // the order IsMergedCell takes them. They are written for an unmerged cell too.
            int bounds[4] = {};
            const bool merged =
                table.IsMergedCell(arguments.int32(0), arguments.int32(1), bounds[0], bounds[1], bounds[2], bounds[3]);
            for (std::size_t i = 0; i < 4; ++i)
                arguments.setOutInt32(2 + i, bounds[i]);
            return boolean(merged);
        }
        noSuchMember(member);
    }

    std::unique_ptr<host::Entity> entity_;
    host::memory::MemoryDrawing& drawing_;
};

// A block definition, its members served as the drawing's entities are.
class ServedBlock : public ServedObject {
public:
    ServedBlock(std::unique_ptr<host::Block> block, host::memory::MemoryDrawing& drawing)
        : ServedObject({{u"Name", kGet}, {u"Origin", kGet}, {u"Count", kGet}, {u"Item", kMethod}}),
          block_(std::move(block)), drawing_(drawing) {}

protected:
    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"Name")
            return Variant::string(block_->Name());
        if (member == u"Origin")
            return Variant::point(block_->Origin());
        if (member == u"Count")
            return Variant::int32(block_->Count());
        // Item is the only declared name left at this point, so it is not tested. A name added to
        // the list needs its branch above this line.
        return objectResult(new ServedEntity(block_->Item(arguments.int32(0)), drawing_));
    }

private:
    std::unique_ptr<host::Block> block_;
    host::memory::MemoryDrawing& drawing_;
};

// The drawing's block table, whose Item takes a block's name.
class ServedBlocks : public ServedObject {
public:
    explicit ServedBlocks(host::memory::MemoryDrawing& drawing)
        : ServedObject({{u"Item", kMethod}}), drawing_(drawing) {}

protected:
    Variant invoke(const std::u16string&, bool, const CallArguments& arguments) override {
        const UString name = arguments.string(0);
        // The name is looked up before makeBlock is called, so that an undefined block raises a
        // HostError that says so.
        if (!drawing_.block(name))
            throw host::HostError(u"The block is not defined.");
        return objectResult(new ServedBlock(host::memory::makeBlock(drawing_, name), drawing_));
    }

private:
    host::memory::MemoryDrawing& drawing_;
};

class ServedSelectionSet : public ServedObject {
public:
    ServedSelectionSet(std::unique_ptr<host::SelectionSet> set, host::memory::MemoryDrawing& drawing)
        : ServedObject({{u"Name", kGet},
                        {u"Clear", kMethod},
                        {u"Delete", kMethod},
                        {u"SelectOnScreen", kMethod},
                        {u"Count", kGet},
                        {u"Item", kMethod}}),
          set_(std::move(set)), drawing_(drawing) {}

protected:
    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"Name")
            return Variant::string(set_->Name());
        if (member == u"Clear")
            return set_->Clear(), Variant();
        if (member == u"Delete")
            return set_->Delete(), Variant();
        // The filter comes as two arrays, the first of shorts and the second of variants that hold
        // strings.
        if (member == u"SelectOnScreen")
            return set_->SelectOnScreen(arguments.shorts(0), arguments.stringVariants(1)), Variant();
        if (member == u"Count")
            return Variant::int32(set_->Count());
        return objectResult(new ServedEntity(set_->Item(arguments.int32(0)), drawing_));
    }

private:
    std::unique_ptr<host::SelectionSet> set_;
    host::memory::MemoryDrawing& drawing_;
};

class ServedSelectionSets : public ServedObject {
public:
    ServedSelectionSets(std::unique_ptr<host::SelectionSets> sets, host::memory::MemoryDrawing& drawing)
        : ServedObject({{u"Count", kGet}, {u"Item", kMethod}, {u"Add", kMethod}}), sets_(std::move(sets)),
          drawing_(drawing) {}

protected:
    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"Count")
            return Variant::int32(sets_->Count());
        // Item finds a set by its number, while Add, the one name left after it, takes the name
        // for a set.
        if (member == u"Item")
            return objectResult(new ServedSelectionSet(sets_->Item(arguments.int32(0)), drawing_));
        return objectResult(new ServedSelectionSet(sets_->Add(arguments.string(0)), drawing_));
    }

private:
    std::unique_ptr<host::SelectionSets> sets_;
    host::memory::MemoryDrawing& drawing_;
};

class ServedDocument : public ServedObject {
public:
    // opening_ is read through document_, not through the parameter, which is empty after the
    // move. This relies on document_ being declared before opening_, as members are initialised in
    // the order of their declaration.
    ServedDocument(std::unique_ptr<host::Document> document, host::memory::MemoryDrawing& drawing)
        : ServedObject({{u"FullName", kGet},
                        {u"SelectionSets", kGet},
                        {u"Blocks", kGet},
                        {u"ObjectIdToObject", kMethod},
                        {u"Regen", kMethod},
                        {u"StartUndoMark", kMethod},
                        {u"EndUndoMark", kMethod}}),
          document_(std::move(document)), opening_(document_->Opening()), drawing_(drawing) {}

    // Compares the opening noted at construction with the given one; ServedApplication uses it to
    // decide whether its cached object still fits.
    bool serves(const host::DocumentOpening& opening) const { return opening_->sameAs(opening); }

protected:
    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"FullName")
            return Variant::string(document_->FullName());
        if (member == u"SelectionSets")
            return objectResult(new ServedSelectionSets(document_->SelectionSets(), drawing_));
        if (member == u"Blocks")
            return objectResult(new ServedBlocks(drawing_));
        if (member == u"ObjectIdToObject")
            return objectResult(new ServedEntity(document_->ObjectIdToObject(arguments.int64(0)), drawing_));
        if (member == u"StartUndoMark")
            return document_->StartUndoMark(), Variant();
        if (member == u"EndUndoMark")
            return document_->EndUndoMark(), Variant();
        return document_->Regen(arguments.int32(0)), Variant();
    }

private:
    std::unique_ptr<host::Document> document_;
    std::shared_ptr<const host::DocumentOpening> opening_;
    host::memory::MemoryDrawing& drawing_;
};

// The document an entity names as its own: the one drawing the test host serves.
ServedObject* newServedDocument(host::memory::MemoryDrawing& drawing) {
    // Makes a new document object on each call, unlike ServedApplication, which keeps one. The
    // application is a temporary without a window handle and is gone once the statement ends, so
    // the document must not rely on it.
    return new ServedDocument(host::memory::makeApplication(drawing, 0)->ActiveDocument(), drawing);
}

class ServedApplication : public ServedObject {
public:
    // Besides what a client needs to work on the drawing, the list has members that show or change
    // the test host's state from outside: ReceivedCommands, DrawingDump and Reopen.
    explicit ServedApplication(TestHostState& state)
        : ServedObject({{u"ActiveDocument", kGet},
                        {u"HWND", kGet},
                        {u"ReceivedCommands", kGet},
                        {u"DrawingDump", kGet},
                        {u"Reopen", kMethod},
                        {u"Quit", kMethod}}),
          state_(state), application_(host::memory::makeApplication(
                             state.drawing, reinterpret_cast<host::WindowHandle>(state.frame))) {}
    // Gives back the one reference the cache holds; a client that still holds the document keeps
    // it alive.
    ~ServedApplication() override {
        if (document_)
            document_->Release();
    }

protected:
    bool hasInterface(const IID& iid) const override { return iid == host::com::kIidApplication; }

    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"Reopen")
            return state_.drawing.reopen(arguments.string(0)), Variant();
        if (member == u"ActiveDocument")
            return activeDocument();
        if (member == u"HWND")
            return Variant::int64(static_cast<std::int64_t>(application_->HWND()));
        if (member == u"ReceivedCommands") {
            // Each command is followed by a line feed, so two commands give two terminated lines
            // and no commands an empty text.
            UString all;
            for (const UString& command : state_.commands)
                all += command + u"\n";
            return Variant::string(all);
        }
        if (member == u"DrawingDump")
            return Variant::string(fromUtf8(dumpDrawing(state_.drawing)));
        // What is left is Quit. PostQuitMessage only queues the end of this thread's message loop
        // and returns, so this call can still finish before the loop stops.
        PostQuitMessage(0);
        return Variant();
    }

private:
    // The real host hands out one object per open drawing, and the tool tells drawings apart by it.
    Variant activeDocument() {
        auto document = application_->ActiveDocument();
        // A new object is made on the first call and whenever the model's document belongs to
        // another opening than the cached one. The old object then loses only the cache's
        // reference, so clients may go on holding it.
        if (!document_ || !document_->serves(*document->Opening())) {
            if (document_)
                document_->Release();
            document_ = new ServedDocument(std::move(document), state_.drawing);
        }
        // objectResult takes over one reference, as it does for a new object. Without this AddRef
        // the cache would give away its own: a new document counts 1 for the cache, 2 with the
        // result, and is back at 1 when the client releases it.
        document_->AddRef();
        return objectResult(document_);
    }

    TestHostState& state_;
    std::unique_ptr<host::Application> application_;
    ServedDocument* document_ = nullptr;
};

} // namespace

// The caller receives the object with its first reference and has to release it.
ServedObject* newServedApplication(TestHostState& state) {
    return new ServedApplication(state);
}

} // namespace qv::wincom
