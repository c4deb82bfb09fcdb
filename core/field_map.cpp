// The field map is the catalog's top level: one entry per field, record or run of records.
#include <vector>

#include "core/parameter_catalog.h"

namespace kdsp {
namespace {

std::size_t EntrySize(const catalog::Entry& entry) {
    if (entry.shape != catalog::Shape::Plain) return entry.recordSize * entry.recordCount;
    std::size_t size = 0;
    for (const catalog::Field& field : catalog::Fields()) {
        if (field.entry == &entry) size += field.size;
    }
    return size;
}

std::vector<FieldInfo> BuildFieldMap() {
    std::vector<FieldInfo> map;
    for (const catalog::Entry& entry : catalog::Entries()) {
        map.push_back({entry.field.name, entry.field.offset, EntrySize(entry)});
    }
    return map;
}

}  // namespace

std::span<const FieldInfo> FieldMap() {
    static const std::vector<FieldInfo> map = BuildFieldMap();
    return map;
}

}  // namespace kdsp
