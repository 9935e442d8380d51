// Where a DXF placement's copy goes until every block is read: an empty group that holds its
// placement. Blocks too large to be copied whole keep theirs, and each copy places them anew.
#pragma once

#include <utility>

#include "interchange/DxfReader.h"
#include "model/shapes/ShapeMemory.h"
#include "model/shapes/containers/GroupShape.h"

class MDXFReader::PlacementMark : public MGroupShape {
public:
    explicit PlacementMark(Placement placement) : m_placement(std::move(placement)) {}
    Placement& GetPlacement() { return m_placement; }

    // Marks go once the placements are resolved, as the copies that replace them come.
    static void* operator new(std::size_t size) { return shape_memory::AllocateTransient(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        shape_memory::ReleaseTransient(block, size);
    }

    // The shape as a placeholder, or null.
    static PlacementMark* Of(MCadShape* shape) {
        // Other shapes are told apart without a cast.
        if (!shape || shape->GetRuntimeClass() != RUNTIME_CLASS(MGroupShape)) return nullptr;
        if (static_cast<MGroupShape*>(shape)->GetShapeCount() != 0) return nullptr;
        return dynamic_cast<PlacementMark*>(shape);
    }

private:
    Placement m_placement;
};
