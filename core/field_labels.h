// Names of fields and of changes as a person reads them ("Mic EQ band 3 gain"), made from
// the catalog's field names: the undo menu names its steps with them, the tooltips and the
// comparison with the device list fields by them.
#pragma once

#include <string>
#include <vector>

#include "core/parameter_catalog.h"

namespace kdsp {

// "Mic EQ band 3", "Sub LPF", "Delay main L" (a plain field: its whole name).
std::string RecordLabel(const catalog::Field& field);
// "Mic EQ band 3 gain", "Sub LPF slope", "Echo delay".
std::string FieldLabel(const catalog::Field& field);

// The catalog field that holds the image byte at `offset`; null past the image.
const catalog::Field* FieldContaining(std::size_t offset);

// The catalog fields whose stored bytes differ, in image order.
std::vector<const catalog::Field*> ChangedFields(const ParameterImage& before,
                                                 const ParameterImage& after);
// What a change did, for the undo menu: the one field it changed, else the one record or
// run of records ("Mic EQ band 3", "Mic EQ"), else "N settings"; empty when nothing changed.
std::string ChangeLabel(const ParameterImage& before, const ParameterImage& after);

// A control's tooltip: the record's label, then each of its fields that a page shows with
// its text and unit ("Mic EQ band 3 · Gain +7.8 dB · 1.26 kHz · BW 0.50 oct").
std::string RecordToolTip(const ParameterImage& image, const catalog::Field& field);

}  // namespace kdsp
