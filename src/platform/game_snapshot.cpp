// Saving a running game between two frames and putting it back (Game::snapshot, Game::restore).
#include <typeinfo>

#include "platform/game.h"
#include "platform/sound/mixer.h"

namespace wp {

struct Game::Snapshot {
    struct SlotCopy {
        std::unique_ptr<Instance> inst;  // null for a free slot
        std::uint32_t gen = 0;
    };
    std::vector<SlotCopy> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> order;                // slots, in creation order
    std::vector<std::vector<std::uint32_t>> byKind;  // slots, by kind id
    std::vector<std::uint64_t> membership;
    std::vector<Grid> grids;
    std::uint64_t nextOrder = 0;
    bool garbage = false;
    int room = -1, pendingRoom = -1;
    std::shared_ptr<const RoomRules> roomRules;
    bool endRequested = false, ended = false;
    std::uint64_t frame = 0;
    FrameInput input;
    double mouseRoomX = 0, mouseRoomY = 0, mouseGuiX = 0, mouseGuiY = 0;
    int windowW = 0, windowH = 0, reqW = 0, reqH = 0;
    bool centerRequested = false;
    bool pointerDrawn = false;
    Rgba background = 0;
    bool sharpScaling = false;
    Rng rng;
    IniFile saveFile;
    View view;
    GuiSize gui;
    std::unique_ptr<GameGlobals> globals;
    std::vector<std::string> serviceCalls;
    std::vector<AsyncEvent> async;
    std::vector<float> audio;
    std::vector<std::string> soundsStarted;
    SurfaceStore surfaces;
    Image world, guiImage, still;
    std::vector<std::uint64_t> stillKey, lookKey;
    std::unique_ptr<GamesService> games;
    std::unique_ptr<Platform> platform;
    std::shared_ptr<const Mixer::Snapshot> sound;
};

std::shared_ptr<const Game::Snapshot> Game::snapshot() const {
    auto s = std::make_shared<Snapshot>();
    s->slots.resize(slots_.size());
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        s->slots[k].gen = slots_[k].gen;
        if (const Instance* i = slots_[k].inst.get()) {
            if (!i->kindInfo().copy || !i->kindInfo().assign) return nullptr;
            s->slots[k].inst = i->kindInfo().copy(*i);
            // A class that takes its kind from its parent would be copied as the parent.
            const Instance& made = *s->slots[k].inst;
            if (typeid(made) != typeid(*i)) return nullptr;
        }
    }
    if (globals_) {
        s->globals = globals_->copy();
        if (!s->globals) return nullptr;
    }
    s->games = games_->copy();
    s->platform = platform_->copy();
    if (!s->games || !s->platform) return nullptr;
    s->freeSlots = freeSlots_;
    s->order.reserve(order_.size());
    for (const Instance* i : order_) s->order.push_back(i->id.slot);
    s->byKind.resize(byKind_.size());
    for (std::size_t k = 0; k < byKind_.size(); ++k) {
        s->byKind[k].reserve(byKind_[k].size());
        for (const Instance* i : byKind_[k]) s->byKind[k].push_back(i->id.slot);
    }
    s->membership = membership_;
    s->grids = grids_;
    s->nextOrder = nextOrder_;
    s->garbage = garbage_;
    s->room = room_;
    s->roomRules = roomRules_;
    s->pendingRoom = pendingRoom_;
    s->endRequested = endRequested_;
    s->ended = ended_;
    s->frame = frame_;
    s->input = input_;
    s->mouseRoomX = mouseRoomX_, s->mouseRoomY = mouseRoomY_;
    s->mouseGuiX = mouseGuiX_, s->mouseGuiY = mouseGuiY_;
    s->windowW = windowW_, s->windowH = windowH_, s->reqW = reqW_, s->reqH = reqH_;
    s->centerRequested = centerRequested_;
    s->pointerDrawn = pointerDrawn;
    s->background = background;
    s->sharpScaling = sharpScaling;
    s->rng = rng;
    s->saveFile = saveFile;
    s->view = view;
    s->gui = gui;
    s->serviceCalls = serviceCalls;
    s->async = async_;
    s->audio = audio_;
    s->soundsStarted = soundsStarted_;
    s->surfaces = surfaces;
    s->world = world_;
    s->guiImage = gui_;
    s->still = still_;
    s->stillKey = stillKey_;
    s->lookKey = lookKey_;
    s->sound = mixer_->snapshot();
    return s;
}

void Game::restore(const Snapshot& s) {
    // Instances go back into their own slots: one of the same kind is set back in place, so
    // that it stays where it was in memory; any other is made afresh from the copy.
    if (slots_.size() < s.slots.size()) slots_.resize(s.slots.size());
    for (std::size_t k = 0; k < s.slots.size(); ++k) {
        Slot& to = slots_[k];
        const Snapshot::SlotCopy& from = s.slots[k];
        to.gen = from.gen;
        if (!from.inst) {
            to.inst.reset();
        } else if (to.inst && &to.inst->kindInfo() == &from.inst->kindInfo()) {
            from.inst->kindInfo().assign(*to.inst, *from.inst);
        } else {
            to.inst = from.inst->kindInfo().copy(*from.inst);
        }
    }
    slots_.resize(s.slots.size());
    freeSlots_ = s.freeSlots;
    order_.clear();
    for (std::uint32_t k : s.order) order_.push_back(slots_[k].inst.get());
    byKind_.resize(s.byKind.size());
    for (std::size_t k = 0; k < s.byKind.size(); ++k) {
        byKind_[k].clear();
        for (std::uint32_t slot : s.byKind[k]) byKind_[k].push_back(slots_[slot].inst.get());
    }
    membership_ = s.membership;
    ++cast_;
    drawn_.clear();
    drawnUpTo_ = 0;
    deadKinds_.clear();
    for (const Instance* i : order_)
        if (!i->alive_)
            for (const KindInfo* k = &i->kindInfo(); k; k = k->parent)
                deadKinds_.push_back(std::size_t(k->id));
    grids_ = s.grids;
    nextOrder_ = s.nextOrder;
    garbage_ = s.garbage;
    room_ = s.room;
    roomRules_ = s.roomRules;
    pendingRoom_ = s.pendingRoom;
    endRequested_ = s.endRequested;
    ended_ = s.ended;
    frame_ = s.frame;
    input_ = s.input;
    mouseRoomX_ = s.mouseRoomX, mouseRoomY_ = s.mouseRoomY;
    mouseGuiX_ = s.mouseGuiX, mouseGuiY_ = s.mouseGuiY;
    windowW_ = s.windowW, windowH_ = s.windowH, reqW_ = s.reqW, reqH_ = s.reqH;
    centerRequested_ = s.centerRequested;
    pointerDrawn = s.pointerDrawn;
    background = s.background;
    sharpScaling = s.sharpScaling;
    rng = s.rng;
    saveFile = s.saveFile;
    view = s.view;
    gui = s.gui;
    if (globals_ && s.globals) globals_->assign(*s.globals);
    serviceCalls = s.serviceCalls;
    async_ = s.async;
    audio_ = s.audio;
    soundsStarted_ = s.soundsStarted;
    surfaces = s.surfaces;
    world_ = s.world;
    gui_ = s.guiImage;
    still_ = s.still;
    stillKey_ = s.stillKey;
    lookKey_ = s.lookKey;
    // The canvases' record of what they drew belongs to the pictures replaced: the next frame
    // draws the world and the GUI whole.
    stillSpans_ = false;
    worldAllChanged_ = true;
    guiChanged_ = true;
    worldCanvas_->forget();
    guiCanvas_->forget();
    games_->assign(*s.games);
    platform_->assign(*s.platform);
    mixer_->restore(*s.sound);
}

}  // namespace wp
