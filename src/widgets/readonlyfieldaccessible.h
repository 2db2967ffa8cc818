#pragma once

// Read-only one-line fields as screen readers should meet them: text that can be read, walked
// and selected, marked read-only instead of editable (Qt reports such a field as editable).
namespace ReadOnlyFieldAccessible {

// Installs the accessibility factory for read-only line edits; once, whoever calls first.
void install();

} // namespace ReadOnlyFieldAccessible
