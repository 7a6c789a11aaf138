#include "tools/check_elements.h"

#include <set>
#include <string>

#include "platform/kind.h"
#include "platform/levels/fields_by_name.h"

namespace wp {

namespace {

using levels::FieldType;
using levels::MapObject;

const KindInfo* kindOf(const MapObject& o) {
    return o.isPiece() ? KindRegistry::get().find(o.kind) : nullptr;
}

bool namesObject(const MapObject& o, const levels::FieldInfo& f) {
    const levels::MapProperty* p = o.property(f.name);
    // An id of 0 counts as naming nothing. Whether the id exists in the map is not looked at here.
    return p && p->type == "object" && p->value.is_number_integer() && p->value.get<int>() != 0;
}

constexpr const char* kMoleLinks[] = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh"};

}  // namespace

void checkElementPieces(const levels::LevelMap& map, std::vector<levels::MapProblem>& errors) {
    const KindInfo* mole = KindRegistry::get().find("mole");
    const KindInfo* handler = KindRegistry::get().find("molehandler");
    std::set<int> handled;
    for (const MapObject& o : map.objects) {
        const KindInfo* k = kindOf(o);
        if (!k) continue;
        if (k->name == "bigcart" || k->name == "bigcart2") {
            const levels::FieldInfo* route = levels::kindField(*k, "route");
            if (route && route->type == FieldType::Points && !namesObject(o, *route))
                errors.push_back({map.file, o.id,
                                  k->name + " follows a route: name a route object in its route property"});
        }
        if (k == handler && mole) {
            std::set<int> moles;
            for (const char* f : kMoleLinks) {
                const levels::MapProperty* p = o.property(f);
                if (!p || p->type != "object" || !p->value.is_number_integer()) continue;
                const MapObject* t = map.object(p->value.get<int>());
                if (t && kindOf(*t) == mole) moles.insert(t->id);
            }
            handled.insert(moles.begin(), moles.end());
            if (moles.size() != 7)
                errors.push_back(
                    {map.file, o.id,
                     "a mole handler names seven different moles (first, second and third in the row, "
                     "fourth to seventh the extras); this one names " +
                         std::to_string(moles.size())});
        }
    }
    // The dark layer shows while the hole's pyramid hangs lifted: without one it would never show.
    const KindInfo* darkness = KindRegistry::get().find("darkness");
    const KindInfo* pyramid = KindRegistry::get().find("pyramid");
    if (darkness && pyramid) {
        bool hasPyramid = false;
        for (const MapObject& o : map.objects) hasPyramid = hasPyramid || kindOf(o) == pyramid;
        for (const MapObject& o : map.objects)
            if (kindOf(o) == darkness && !hasPyramid)
                errors.push_back(
                    {map.file, o.id,
                     "a darkness layer needs a pyramid in its hole: it shows while the pyramid is lifted"});
    }
    if (!mole) return;
    for (const MapObject& o : map.objects)
        if (kindOf(o) == mole && !handled.count(o.id))
            errors.push_back({map.file, o.id, "no mole handler names this mole: it would never come up"});
}

}  // namespace wp
