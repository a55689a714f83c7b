#include "tests/wincom/server/served_host.h"

#include "host/com/com_error.h"
#include "host/com/host_interfaces.h"
#include "host/memory/memory_automation.h"
#include "tests/wincom/round_drawing.h"

namespace qv::wincom {
namespace {

using host::com::ComError;

[[noreturn]] void noSuchMember(const std::u16string& member) {
    throw ComError(DISP_E_MEMBERNOTFOUND, member, u"The object has no such member.");
}

template <class View>
View& viewOf(View* view, const std::u16string& member) {
    if (!view)
        noSuchMember(member);
    return *view;
}

class ServedEntity : public ServedObject {
public:
    explicit ServedEntity(std::unique_ptr<host::Entity> entity)
        : ServedObject({{u"EntityName", kGet},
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
                        {u"Height", kGet}}),
          entity_(std::move(entity)) {}

protected:
    bool hasInterface(const IID& iid) const override {
        return (iid == host::com::kIidLine && entity_->queryLine()) ||
               (iid == host::com::kIidLWPolyline && entity_->queryPolyline()) ||
               (iid == host::com::kIidText && entity_->queryText());
    }

    Variant invoke(const std::u16string& member, bool put, const CallArguments& arguments) override {
        if (member == u"EntityName")
            return Variant::string(entity_->EntityName());
        if (member == u"ObjectID")
            return Variant::int64(entity_->ObjectID());
        if (member == u"Copy")
            return objectResult(new ServedEntity(entity_->Copy()));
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
        if (host::MText* mtext = entity_->queryMText())
            return invokeMText(*mtext, member, put, arguments);
        host::Text& text = viewOf(entity_->queryText(), member);
        if (member == u"Alignment")
            return Variant::int32(text.Alignment());
        if (member == u"TextString") {
            if (put)
                return text.setTextString(arguments.string(0)), Variant();
            return Variant::string(text.TextString());
        }
        if (member == u"GetBoundingBox") {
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

    std::unique_ptr<host::Entity> entity_;
};

class ServedSelectionSet : public ServedObject {
public:
    explicit ServedSelectionSet(std::unique_ptr<host::SelectionSet> set)
        : ServedObject({{u"Name", kGet},
                        {u"Clear", kMethod},
                        {u"Delete", kMethod},
                        {u"SelectOnScreen", kMethod},
                        {u"Count", kGet},
                        {u"Item", kMethod}}),
          set_(std::move(set)) {}

protected:
    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"Name")
            return Variant::string(set_->Name());
        if (member == u"Clear")
            return set_->Clear(), Variant();
        if (member == u"Delete")
            return set_->Delete(), Variant();
        if (member == u"SelectOnScreen")
            return set_->SelectOnScreen(arguments.shorts(0), arguments.stringVariants(1)), Variant();
        if (member == u"Count")
            return Variant::int32(set_->Count());
        return objectResult(new ServedEntity(set_->Item(arguments.int32(0))));
    }

private:
    std::unique_ptr<host::SelectionSet> set_;
};

class ServedSelectionSets : public ServedObject {
public:
    explicit ServedSelectionSets(std::unique_ptr<host::SelectionSets> sets)
        : ServedObject({{u"Count", kGet}, {u"Item", kMethod}, {u"Add", kMethod}}), sets_(std::move(sets)) {}

protected:
    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"Count")
            return Variant::int32(sets_->Count());
        if (member == u"Item")
            return objectResult(new ServedSelectionSet(sets_->Item(arguments.int32(0))));
        return objectResult(new ServedSelectionSet(sets_->Add(arguments.string(0))));
    }

private:
    std::unique_ptr<host::SelectionSets> sets_;
};

class ServedDocument : public ServedObject {
public:
    explicit ServedDocument(std::unique_ptr<host::Document> document)
        : ServedObject({{u"FullName", kGet},
                        {u"SelectionSets", kGet},
                        {u"ObjectIdToObject", kMethod},
                        {u"Regen", kMethod},
                        {u"StartUndoMark", kMethod},
                        {u"EndUndoMark", kMethod}}),
          document_(std::move(document)), opening_(document_->Opening()) {}

    bool serves(const host::DocumentOpening& opening) const { return opening_->sameAs(opening); }

protected:
    Variant invoke(const std::u16string& member, bool, const CallArguments& arguments) override {
        if (member == u"FullName")
            return Variant::string(document_->FullName());
        if (member == u"SelectionSets")
            return objectResult(new ServedSelectionSets(document_->SelectionSets()));
        if (member == u"ObjectIdToObject")
            return objectResult(new ServedEntity(document_->ObjectIdToObject(arguments.int64(0))));
        if (member == u"StartUndoMark")
            return document_->StartUndoMark(), Variant();
        if (member == u"EndUndoMark")
            return document_->EndUndoMark(), Variant();
        return document_->Regen(arguments.int32(0)), Variant();
    }

private:
    std::unique_ptr<host::Document> document_;
    std::shared_ptr<const host::DocumentOpening> opening_;
};

class ServedApplication : public ServedObject {
public:
    explicit ServedApplication(TestHostState& state)
        : ServedObject({{u"ActiveDocument", kGet},
                        {u"HWND", kGet},
                        {u"ReceivedCommands", kGet},
                        {u"DrawingDump", kGet},
                        {u"Reopen", kMethod},
                        {u"Quit", kMethod}}),
          state_(state), application_(host::memory::makeApplication(
                             state.drawing, reinterpret_cast<host::WindowHandle>(state.frame))) {}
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
            UString all;
            for (const UString& command : state_.commands)
                all += command + u"\n";
            return Variant::string(all);
        }
        if (member == u"DrawingDump")
            return Variant::string(fromUtf8(dumpDrawing(state_.drawing)));
        PostQuitMessage(0);
        return Variant();
    }

private:
    // The real host hands out one object per open drawing, and the tool tells drawings apart by it.
    Variant activeDocument() {
        auto document = application_->ActiveDocument();
        if (!document_ || !document_->serves(*document->Opening())) {
            if (document_)
                document_->Release();
            document_ = new ServedDocument(std::move(document));
        }
        document_->AddRef();
        return objectResult(document_);
    }

    TestHostState& state_;
    std::unique_ptr<host::Application> application_;
    ServedDocument* document_ = nullptr;
};

} // namespace

ServedObject* newServedApplication(TestHostState& state) {
    return new ServedApplication(state);
}

} // namespace qv::wincom
