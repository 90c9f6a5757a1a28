#pragma once

namespace korimo {

class CKorimoDoc;

// A new, empty document for a command after which the process ends. It is never
// freed: freeing the works of a large project takes a good share of a whole run, and
// the system takes the memory back at exit anyway. It stays reachable, so leak
// checkers do not count it as lost.
CKorimoDoc &DocumentUntilExit();

} // namespace korimo
