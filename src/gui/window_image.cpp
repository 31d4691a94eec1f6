#include "gui/window_image.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace kestrova {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr int kBytesPerPixel = 4;

struct Mapping {
    void* start;
    std::size_t bytes;
};

void Unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->bytes);
    delete mapping;
}

// Whole huge pages on a huge page's boundary: the kernel backs only such ranges with them.
Mapping* MapHugePages(std::size_t bytes) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* mapped = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    if (start > first) {
        munmap(mapped, start - first);
    }
    if (const std::size_t tail = first + kHugePage - start; tail > 0) {
        munmap(reinterpret_cast<void*>(start + rounded), tail);
    }
    auto* mapping = new (std::nothrow) Mapping{reinterpret_cast<void*>(start), rounded};
    if (mapping == nullptr) {
        munmap(reinterpret_cast<void*>(start), rounded);
        return nullptr;
    }
    madvise(mapping->start, rounded, MADV_HUGEPAGE);  // only a wish: ordinary pages do as well
    return mapping;
}

}  // namespace

QImage NewWindowImage(QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    const auto bytesPerLine = std::size_t(size.width()) * kBytesPerPixel;
    const std::size_t bytes = bytesPerLine * std::size_t(size.height());
    // Below half a huge page the rounding would cost more memory than the faults cost time.
    Mapping* mapping = bytes < kHugePage / 2 ? nullptr : MapHugePages(bytes);
    if (mapping == nullptr) {
        return QImage(size, QImage::Format_RGB32);
    }
    QImage image(static_cast<uchar*>(mapping->start), size.width(), size.height(),
                 qsizetype(bytesPerLine), QImage::Format_RGB32, Unmap, mapping);
    if (image.isNull()) {  // refused without taking the pixels over
        Unmap(mapping);
        return QImage(size, QImage::Format_RGB32);
    }
    return image;
}

}  // namespace kestrova
