#include "diagram/layout_diagram.h"

#include <algorithm>

#include "model/diagram_style.h"
#include "model/function.h"

namespace kestrova {

namespace {

using namespace diagram_style;

// The thick line from the main processor's right edge to a block of the column.
void JoinToMainProcessor(const Rect& processor, CFunction& block) {
    CLink& link = block.link;
    link.start = {processor.right, (processor.top + processor.bottom) / 2};
    link.end = {block.rect.left, (block.rect.top + block.rect.bottom) / 2};
    link.middlex = (block.rect.left + processor.right) / 2;
    link.visible = 1;
}

}  // namespace

std::optional<Size> LayoutDiagram(CProject* root, CMemory* memory, DrawingSurface& surface) {
    if (root == nullptr || memory == nullptr) {
        return std::nullopt;
    }
    const Rect processor = root->Layout(surface, kProcessorOrigin.x, kProcessorOrigin.y);
    const Rect memoryBox =
        memory->Layout(surface, processor.left - kMemoryInset, processor.bottom + kMemoryInset);

    int right = processor.right;
    int lastBottom = processor.bottom;
    Point next{processor.right + kColumnGap, kProcessorOrigin.y};
    for (CFunction* f = root->functions; f != nullptr; f = f->next) {
        if (f->hardware != 1) {
            continue;
        }
        const Rect block = f->Layout(surface, next.x, next.y);
        JoinToMainProcessor(processor, *f);
        next.y = block.bottom + kBoxGap;
        right = std::max(right, block.right);
        lastBottom = block.bottom;
    }
    return Size{right + kScrollMarginX, std::max(lastBottom, memoryBox.bottom) + kScrollMarginY};
}

std::optional<Size> LayoutDiagram(CKestrova2Doc& document, DrawingSurface& surface) {
    return LayoutDiagram(document.project.get(), document.memory.get(), surface);
}

}  // namespace kestrova
