/*
 * Numbers kinds from 0 in the order they ask for an id, and keeps the registered ones in a list
 * searched by name.
 */
#include "platform/kind.h"

namespace wp {

namespace {
int& nextKindId() {
    static int n = 0;
    return n;
}
}  // namespace

int assignKindId(KindInfo& kind) {
    if (kind.id < 0) kind.id = nextKindId()++;
    return kind.id;
}

KindRegistry& KindRegistry::get() {
    static KindRegistry r;
    return r;
}

// Registering the same kind twice keeps one entry.
void KindRegistry::add(KindInfo& kind) {
    for (KindInfo* k : kinds_)
        if (k == &kind) return;
    kinds_.push_back(&kind);
}

const KindInfo* KindRegistry::find(const std::string& name) const {
    for (const KindInfo* k : kinds_)
        if (k->name == name) return k;
    return nullptr;
}

}  // namespace wp
