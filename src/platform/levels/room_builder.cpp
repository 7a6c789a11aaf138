#include "platform/levels/room_builder.h"

#include <filesystem>
#include <map>
#include <type_traits>

#include "platform/draw/sprite_bank.h"
#include "platform/game.h"
#include "platform/game_data.h"
#include "platform/levels/fields_by_name.h"

namespace wp::levels {

std::string gameLevelsDir() { return gameDataDir() + "/levels"; }

// Looks in levelsDir first, so a map there hides the one of the same name in ownDir. An empty
// directory name is skipped; otherwise the search would fall to the current working directory.
std::string findMapFile(const std::string& levelsDir, const std::string& room, const std::string& ownDir) {
    // With an error code, exists() returns false on a failed lookup instead of throwing, and the
    // search moves on.
    std::error_code ec;
    for (const std::string* dir : {&levelsDir, &ownDir}) {
        if (dir->empty()) continue;
        std::filesystem::path p = std::filesystem::path(*dir) / (room + ".tmj");
        // Whatever has the map's name is the map: a folder or a pipe there is reported when
        // reading it, rather than passed over.
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

LevelMap loadMap(const std::string& path, const CheckContext& ctx) {
    LevelMap m = readMapFile(path);
    std::vector<MapProblem> problems = checkMap(m, ctx);
    if (!problems.empty()) {
        // Copied so the count can be added to its text: with 3 problems the message ends in "and 2
        // more problems".
        MapProblem first = problems.front();
        if (problems.size() > 1)
            first.problem += " (and " + std::to_string(problems.size() - 1) +
                             " more problems: wickputt --check-levels lists them)";
        throw MapError(first);
    }
    return m;
}

CheckContext checkContextFor(Game& game) {
    CheckContext ctx;
    // The callback keeps this pointer, so the context must not be used after the game's sprite
    // bank is gone.
    SpriteBank* bank = &game.sprites();
    ctx.spriteExists = [bank](const std::string& name) { return bank->find(name) != nullptr; };
    return ctx;
}

namespace {

[[noreturn]] void fail(const LevelMap& m, const MapObject& o, std::string what) {
    throw MapError({m.file, o.id, std::move(what)});
}

void setUp(Game& game, const LevelMap& m, const MapObject& o, const KindInfo& kind, Instance& inst) {
    for (const MapProperty& p : o.properties) {
        const FieldInfo* f = kindField(kind, p.name);
        if (!f) fail(m, o, "kind \"" + kind.name + "\" has no property \"" + p.name + "\"");
        std::string problem;
        std::optional<FieldValue> v = convert(p, f->type, &problem);
        if (!v) fail(m, o, problem);
        AssignValue a;
        switch (f->type) {
            case FieldType::Link:
                continue;  // once every piece exists
            case FieldType::Sprite: {
                const std::string& name = std::get<std::string>(*v);
                const Sprite* s = name.empty() ? nullptr : game.sprites().find(name);
                if (!name.empty() && !s)
                    fail(m, o, "property \"" + p.name + "\" names no sprite: \"" + name + "\"");
                a = s;
                break;
            }
            case FieldType::Points: {
                const MapObject* route = m.object(std::get<ObjectRef>(*v).id);
                a = route ? route->roomPoints() : std::vector<double>();
                break;
            }
            default:
                std::visit(
                    [&](const auto& x) {
                        if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, ObjectRef>) a = x;
                    },
                    *v);
                break;
        }
        if (!assignField(inst, p.name, a)) fail(m, o, "property \"" + p.name + "\" cannot be set");
    }
}

}  // namespace

void buildLevel(Game& game, const LevelMap& m) {
    struct Made {
        const MapObject* obj;
        const KindInfo* kind;
        InstanceId id;
    };
    std::vector<Made> made;
    std::map<int, InstanceId> ids;
    if (game.rulesOfMap) game.setRoomRules(game.rulesOfMap(m));
    for (const MapObject& o : m.objects) {
        if (!o.isPiece()) continue;
        const KindInfo* kind = KindRegistry::get().find(o.kind);
        if (!kind || !kind->make) fail(m, o, "unknown kind \"" + o.kind + "\"");
        Instance* inst = game.make(*kind, o.x, o.y);
        inst->rotation = o.gameRotation();
        if (o.isArea()) inst->shape = o.mask();
        ids[o.id] = inst->id;
        made.push_back({&o, kind, inst->id});
        inst->create();
        if (inst->alive()) setUp(game, m, o, *kind, *inst);
    }
    for (const Made& p : made) {
        Instance* inst = game.find(p.id);
        if (!inst) continue;  // gone during its own or a later piece's creation
        for (const MapProperty& prop : p.obj->properties) {
            const FieldInfo* f = kindField(*p.kind, prop.name);
            if (!f || f->type != FieldType::Link) continue;
            int target = prop.value.is_number_integer() ? prop.value.get<int>() : 0;
            InstanceId to;
            if (target != 0) {
                auto it = ids.find(target);
                if (it == ids.end())
                    fail(m, *p.obj,
                         "property \"" + prop.name + "\" links to object " + std::to_string(target) +
                             ", which is not a piece of the map");
                to = it->second;
            }
            if (!assignField(*inst, prop.name, to))
                fail(m, *p.obj, "property \"" + prop.name + "\" cannot be set");
        }
    }
}

void buildRoomFromMap(Game& game, int room) {
    std::string path = findMapFile(game.options().levelsDir, game.roomName(room));
    if (path.empty()) return;
    buildLevel(game, loadMap(path, checkContextFor(game)));
}

// Takes position and angle from the map object and leaves the scale at its default. Without an
// object the mask stays at the default placement.
PlacedMask PlacedShape::placed() const {
    PlacedMask pm;
    pm.mask = mask.get();
    if (object) {
        pm.x = object->x;
        pm.y = object->y;
        pm.angle = object->gameRotation();
    }
    return pm;
}

// The results point into the map's objects, so the map must outlive them and stay unchanged.
std::vector<PlacedShape> shapesOnLayer(const LevelMap& m, const std::string& layer) {
    std::vector<PlacedShape> out;
    for (const MapObject& o : m.objects)
        if (o.layer == layer && o.isArea() && (o.isPiece() || o.isArt())) out.push_back({&o, o.mask()});
    return out;
}

std::optional<LevelMap> roomMap(const std::string& levelsDir, const std::string& room) {
    std::string path = findMapFile(levelsDir, room);
    if (path.empty()) return std::nullopt;
    // The empty context has no sprite lookup, so sprite names go unchecked here.
    return loadMap(path, CheckContext{});
}

}  // namespace wp::levels
