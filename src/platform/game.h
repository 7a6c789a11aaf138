#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw/compose.h"
#include "platform/draw/sprite_name.h"
#include "platform/draw/surface.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "platform/instance.h"
#include "platform/rng.h"
#include "platform/services.h"
#include "platform/sound/cue_name.h"

namespace wp {

class Canvas;
class SpriteBank;
struct Fonts;
namespace levels {
struct LevelMap;
}

// The game's own values that last the whole run (progress, settings). The engine holds them and
// lists their fields in the state dump; what they are is the game's business.
class GameGlobals {
  public:
    virtual ~GameGlobals() = default;
    virtual void fields(FieldVisitor& v) = 0;
    // A copy of the values, and setting them back from one (see Game::snapshot); null from
    // globals that cannot be copied.
    virtual std::unique_ptr<GameGlobals> copy() const { return nullptr; }
    virtual void assign(const GameGlobals& /*from*/) {}
};

// What a room's map says of the room as a whole, as the game reads it from the map's own
// properties. The engine only holds it; what it is is the game's business.
class RoomRules {
  public:
    virtual ~RoomRules() = default;
};

// The size of the GUI layer in GUI pixels: the window's size until the game sets its own.
struct GuiSize {
    double width = 400, height = 756;
};

// The camera's view of the room, in room units.
struct View {
    double x = 0, y = 0;
    int w = 200, h = 378;
};

struct GameOptions {
    std::string dataDir = ".";         // save files live here
    std::string levelsDir;             // maps found here take precedence over the game's own
    std::string assetsDir;             // the game's assets (sprites, fonts, sounds); empty: its data folder's
    std::string platform = "desktop";  // desktop, android or ios
    std::uint64_t seed = 1;
    int windowW = 400, windowH = 756;
    bool pixels = true;               // rasterize drawing (off for the tools: no drawing handler runs)
    std::int64_t clock = 1767225600;  // the date and time the game sees (seconds since 1970, UTC)
    std::string promoServer;          // the cross-promotion server from the command line ("": none given)
};

// The running game: the room sequence, the current room's instances, persistent instances,
// the game's globals, the random stream and the services. Every instance reaches it through `g`.
class Game {
  public:
    explicit Game(GameOptions opts);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const GameOptions& options() const { return opts_; }
    std::string dataPath(const std::string& file) const;

    // --- Rooms (changes take effect at the end of the frame) ---
    // The room sequence, by name: the game sets it before start. Rooms are numbered from 0 in
    // this order; nextRoom and previousRoom walk it.
    void setRooms(std::vector<std::string> names) { rooms_ = std::move(names); }
    int roomCount() const { return int(rooms_.size()); }
    const std::string& roomName(int room) const;    // "" for a number outside the sequence
    int roomByName(const std::string& name) const;  // -1 when no room has that name
    // Starts the run in `room`. Throws std::out_of_range when the sequence has no such room.
    void start(int room);
    int room() const { return room_; }
    const std::string& roomName() const { return roomName(room_); }
    // Ignored for a number outside the sequence.
    void gotoRoom(int room);
    void nextRoom() { gotoRoom(room_ + 1); }
    void previousRoom() { gotoRoom(room_ - 1); }
    void restartRoom() { gotoRoom(room_); }
    void endGame() { endRequested_ = true; }
    bool ended() const { return ended_; }
    // Called once, before the first room is built (the game makes its run-long instances here).
    std::function<void(Game&)> onStart;
    // Builds a room's pieces: create, set-up values, links. Room start follows for everyone.
    std::function<void(Game&, int room)> buildRoom;
    // The current room's rules: the level loader sets them from the map it builds the room from,
    // before it makes any piece; none in a room built without a map (a room change clears them).
    void setRoomRules(std::shared_ptr<const RoomRules> rules) { roomRules_ = std::move(rules); }
    const RoomRules* roomRules() const { return roomRules_.get(); }
    // Reads a map's own properties into the game's rules for its room (unset: maps set none).
    std::function<std::shared_ptr<const RoomRules>(const levels::LevelMap&)> rulesOfMap;

    // --- Instances ---
    Instance* create(const KindInfo& kind, double x, double y);
    template <class T>
    T* create(double x, double y) {
        return static_cast<T*>(create(T::kind(), x, y));
    }
    // Makes an instance without running its create handler (the level loader runs it itself).
    Instance* make(const KindInfo& kind, double x, double y);
    void destroy(Instance* inst);
    Instance* find(InstanceId id) const;
    template <class T>
    T* get(InstanceId id) const {
        Instance* i = find(id);
        return i && i->is<T>() ? static_cast<T*>(i) : nullptr;
    }
    const std::vector<Instance*>& listOf(const KindInfo& kind) const;
    template <class T>
    T* first() const {
        for (Instance* i : listOf(T::kind()))
            if (i->alive()) return static_cast<T*>(i);
        return nullptr;
    }
    // Visits every live instance of T's family. Instances created meanwhile are not visited.
    template <class T, class F>
    void each(F&& fn) const {
        const auto& list = listOf(T::kind());
        std::size_t n = list.size();
        for (std::size_t k = 0; k < n; ++k) {
            Instance* i = list[k];
            if (i->alive()) fn(static_cast<T*>(i));
        }
    }
    template <class T>
    int count() const {
        int n = 0;
        for (Instance* i : listOf(T::kind())) n += i->alive() ? 1 : 0;
        return n;
    }
    template <class T>
    bool exists() const {
        return first<T>() != nullptr;
    }
    std::vector<Instance*> instancesInOrder() const;  // live instances in creation order

    // --- Snapshots ---
    // The whole game as it stands between two frames: every instance with all of its state, the
    // room and its lists, the random stream, the save file's values, the globals, the services'
    // and the sound's state. restore puts all of it back, so that the frames after it run exactly
    // as they ran after the snapshot was taken. Art and masks made meanwhile stay: they are the
    // same whenever they are made. Null when some part cannot be copied (a kind, the globals or
    // a service without a copy).
    struct Snapshot;
    std::shared_ptr<const Snapshot> snapshot() const;
    void restore(const Snapshot& s);

    // --- Collision (the asking instance is excluded) ---
    Instance* overlapAt(const Instance* self, double x, double y, const KindInfo& kind) const;
    template <class T>
    T* overlapAt(const Instance* self, double x, double y) const {
        return static_cast<T*>(overlapAt(self, x, y, T::kind()));
    }
    Instance* atPoint(double x, double y, const KindInfo& kind, const Instance* exclude = nullptr) const;
    Instance* inRect(double x1, double y1, double x2, double y2, const KindInfo& kind,
                     const Instance* exclude = nullptr) const;
    Instance* firstOnSegment(double x1, double y1, double x2, double y2, const KindInfo& kind,
                             const Instance* exclude = nullptr) const;
    template <class T>
    T* firstOnSegment(double x1, double y1, double x2, double y2, const Instance* exclude = nullptr) const {
        return static_cast<T*>(firstOnSegment(x1, y1, x2, y2, T::kind(), exclude));
    }
    static double boxGap(const Instance& a, const Instance& b);
    // A sprite frame's collision mask (pixels with alpha above 0), made on first use.
    const MaskBits* maskOf(const Sprite& s, double index) const;

    // --- The frame ---
    void runFrame(const FrameInput& in);
    std::uint64_t frameNumber() const { return frame_; }

    // Pointer this frame, in room units (through the view) and GUI pixels.
    bool mousePressed() const { return input_.pressed; }
    bool mouseReleased() const { return input_.released; }
    bool mouseHeld() const { return input_.held; }
    // Takes this frame's release away, so that what runs after the caller does not see it.
    void consumeRelease() { input_.released = false; }
    double mouseX() const { return mouseRoomX_; }
    double mouseY() const { return mouseRoomY_; }
    double guiMouseX() const { return mouseGuiX_; }
    double guiMouseY() const { return mouseGuiY_; }
    double windowMouseX() const { return input_.mx; }
    double windowMouseY() const { return input_.my; }
    bool pointerInside() const { return input_.inside; }
    // Set by whatever draws the game's own pointer during this frame's drawing; the window hides
    // the system pointer while it is set, so only one pointer shows.
    bool pointerDrawn = false;
    bool keyPressed(int key) const;

    // --- Window ---
    int windowWidth() const { return windowW_; }
    int windowHeight() const { return windowH_; }
    void setWindowSize(int w, int h);      // the backend reports the real size
    void requestWindowSize(int w, int h);  // the game asks the backend
    int requestedWindowWidth() const { return reqW_; }
    int requestedWindowHeight() const { return reqH_; }
    void requestCenter() { centerRequested_ = true; }
    bool takeCenterRequest() {
        bool c = centerRequested_;
        centerRequested_ = false;
        return c;
    }
    Rgba background = 0xFF1BB333;
    // Draws the desktop window's icon; the game sets it (none, or an empty image: the system's).
    std::function<Image(Game&)> windowIcon;
    // Where the view's picture lies in the window, in window pixels. On desktops it is scaled by a
    // whole number where that fits well (sharp pixel art), elsewhere it fills the letterbox.
    Rect pictureRect() const;
    bool sharpScaling = false;

    // --- Services ---
    Rng rng;
    // The save file: opened once at start-up and kept in memory, every change written through.
    IniFile saveFile;
    View view;
    GuiSize gui;
    // The game's globals: set when the game is built, none in a bare engine.
    void setGlobals(std::unique_ptr<GameGlobals> globals) { globals_ = std::move(globals); }
    GameGlobals* globals() { return globals_.get(); }
    const GameGlobals* globals() const { return globals_.get(); }
    // Every sprite and cue by any name: for the map loader, the dump, tools and tests.
    SpriteBank& sprites();
    Mixer& sound();
    // The game code's way to its art and sound: by declared name ("spr_ball"_sprite, "putt"_cue),
    // each required at start-up, so always there.
    const Sprite& sprite(const SpriteName& name);
    Cues& cues() { return *cues_; }
    Canvas& canvas();  // the current drawing target: world during draw, GUI during drawGui
    // Runs `draw` with `target` as the current drawing target (an off-screen surface's canvas), so
    // what it calls draws there through canvas(); the target before is restored afterwards.
    void drawInto(Canvas& target, const std::function<void()>& draw);
    // Off-screen surfaces of the instances that keep one; the platform may lose them all.
    SurfaceStore surfaces;
    const Image& worldImage() const { return world_; }
    const Image& guiImage() const { return gui_; }
    // The image the window shows this frame.
    void composeWindow(Image& out) const;
    // The same image kept up to date in `pic`, which lists the rows that changed since its last update.
    // One picture per game: the game tells it which world rows can have changed since the last call.
    void updateWindow(WindowPicture& pic);
    GamesService& games() { return *games_; }
    Platform& platform() { return *platform_; }
    // Results that arrive later are delivered to every instance's async handler at the start of
    // the next frame.
    void postAsync(AsyncEvent e) { async_.push_back(std::move(e)); }
    // Replaces the service backends (tests drive sign-in and answers through their own).
    void setServices(std::unique_ptr<GamesService> games, std::unique_ptr<Platform> platform);
    // Calls made to platform services (games service, dialogs, browser, downloads) during this
    // frame, as text, for the state dump and tests.
    std::vector<std::string> serviceCalls;
    // The frame's mixed sound (800 stereo samples) when audio output is wanted.
    bool wantAudio = false;
    const std::vector<float>& audioFrame() const { return audio_; }
    // Cues started during the last frame.
    const std::vector<std::string>& soundsStarted() const { return soundsStarted_; }

  private:
    struct Slot {
        std::unique_ptr<Instance> inst;
        std::uint32_t gen = 0;
    };
    Instance* adopt(std::unique_ptr<Instance> inst, double x, double y);
    void changeRoom();
    void collectGarbage();
    void updateMouse();
    void drawFrame();
    std::size_t drawStill(const std::vector<Instance*>& order);
    void stepPaths();
    std::vector<Instance*> drawOrder() const;
    // The draw order, last frame's while it still holds.
    const std::vector<Instance*>& currentDrawOrder();
    // The live instances in creation order, into a list kept for the frame's passes.
    void liveInto(std::vector<Instance*>& out) const;
    std::vector<Instance*>& mutableList(const KindInfo& kind);
    // The anchored members of one kind's list in cells, the others apart; made on a query when the
    // lists have changed since, and checked once a frame against anchored members that moved.
    struct Grid {
        std::uint64_t made = ~std::uint64_t(0);  // the kind's membership_ when made
        double x0 = 0, y0 = 0;
        int nx = 0, ny = 0;
        std::vector<std::vector<std::uint32_t>> cells;  // positions in the kind's list
        std::vector<std::uint32_t> loose;
        std::vector<std::uint32_t> anchoredAt;
        std::vector<PlacedMask::Box> boxes;  // of anchoredAt, as made
        std::vector<std::uint32_t> seen;     // by list position: the query that last tried it
        std::uint32_t query = 0;
    };
    Grid& gridOf(const KindInfo& kind) const;
    void checkGrids();

    GameOptions opts_;
    std::vector<std::string> rooms_;
    std::unique_ptr<GameGlobals> globals_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Instance*> order_;                        // every instance, creation order
    mutable std::vector<std::vector<Instance*>> byKind_;  // by kind id, families included
    // By kind id: changes whenever an instance joins or leaves that list.
    mutable std::vector<std::uint64_t> membership_;
    std::uint64_t membershipOf(const KindInfo& kind) const;
    mutable std::vector<Grid> grids_;  // by kind id
    std::uint64_t nextOrder_ = 0;
    bool garbage_ = false;
    // Counts every join, leave and restore (never restored itself): what was worked out from the
    // instances as they were holds while it stays.
    std::uint64_t cast_ = 0;
    std::vector<Instance*> drawn_;  // the draw order last worked out
    std::uint64_t drawnCast_ = ~std::uint64_t(0);
    std::uint64_t drawnUpTo_ = 0;         // nextOrder_ then: the instances made since are not in it
    std::vector<Instance*> pass_;         // the instances a pass of the frame visits
    std::vector<std::size_t> deadKinds_;  // kind lists that hold a dead instance
    int room_ = -1;
    int pendingRoom_ = -1;
    std::shared_ptr<const RoomRules> roomRules_;
    bool endRequested_ = false;
    bool ended_ = false;
    std::uint64_t frame_ = 0;
    FrameInput input_;
    double mouseRoomX_ = 0, mouseRoomY_ = 0, mouseGuiX_ = 0, mouseGuiY_ = 0;
    int windowW_, windowH_, reqW_, reqH_;
    bool centerRequested_ = false;
    Image world_, gui_;
    Image still_;                          // what the still instances drawn first made
    std::vector<std::uint64_t> stillKey_;  // and what they were then
    std::vector<std::uint64_t> lookKey_;   // what they are this frame (kept to spare an allocation)
    // A few earlier still pictures, latest first: a still part that cycles through some looks (a
    // flag's shadow) is then made once per look.
    struct KeptStill {
        std::vector<std::uint64_t> key;
        Image img;
    };
    std::vector<KeptStill> stillKept_;
    bool stillSpans_ = false;  // the world is still_ but for the canvas's spans since
    // World rows that can differ from what the last updateWindow saw, besides those drawn on since
    // the last restart of the canvas's spans; all of them when worldAllChanged_.
    std::vector<char> worldRowsChanged_;
    bool worldAllChanged_ = true;
    bool guiChanged_ = true;  // the GUI picture changed since the last updateWindow
    std::vector<float> audio_;
    std::vector<std::string> soundsStarted_;
    mutable std::unordered_map<const Sprite*, std::vector<std::shared_ptr<const MaskBits>>> masks_;
    std::unique_ptr<GamesService> games_;
    std::unique_ptr<Platform> platform_;
    std::vector<AsyncEvent> async_;
    std::unique_ptr<SpriteBank> sprites_;
    std::vector<const Sprite*> spriteByNumber_;  // by the literal's number; null until asked
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<Cues> cues_;
    std::unique_ptr<Canvas> worldCanvas_, guiCanvas_;
    Canvas* current_ = nullptr;
};

// Makes a bare game into the game proper (its rooms, globals, room builder and start-up). The
// engine's runners are handed one and know the game only through it.
using GameBuilder = std::function<void(Game&)>;

}  // namespace wp
