// The editor's text face, Liberation Sans, embedded as resources (":/fonts/...") so that value
// fields and the version text look the same whatever fonts the machine has installed.
#pragma once

#include <QString>

namespace kdsp {

// Registers the embedded regular and bold faces with the application's font database on the
// first call and returns the family name the database gave them; an empty string when a face
// could not be registered. Needs a QGuiApplication.
QString BundledSansFamily();

}  // namespace kdsp
