#pragma once
// A block reference and the block it draws, late-bound on their own automation objects: the host declares no
// interface of theirs that the tool asks for by its id.
#include "host/automation.h"
#include "host/com/dispatch.h"

namespace qv::host::com {

class ComBlock : public Block {
public:
    explicit ComBlock(Dispatch block) : block_(std::move(block)) {}
    UString Name() override;
    Point Origin() override;
    int Count() override;
    std::unique_ptr<Entity> Item(int index) override;

private:
    Dispatch block_;
};

class ComBlockReference : public BlockReference {
public:
    explicit ComBlockReference(Dispatch reference) : reference_(std::move(reference)) {}
    UString Name() override;
    Point InsertionPoint() override;
    double XScaleFactor() override;
    double YScaleFactor() override;
    double ZScaleFactor() override;
    double Rotation() override;
    std::vector<std::unique_ptr<Entity>> GetAttributes() override;
    std::unique_ptr<Block> Definition() override;

private:
    Dispatch reference_;
};

} // namespace qv::host::com
