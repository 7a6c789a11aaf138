// The game's drawing, sound and window services, and the drawing half of the frame.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/draw/canvas.h"
#include "platform/draw/compose.h"
#include "platform/draw/sprite_bank.h"
#include "platform/game.h"
#include "platform/game_data.h"
#include "platform/sound/mixer.h"
#include "platform/sprite_generators.h"

namespace wp {

Game::Game(GameOptions opts)
    : rng(opts.seed),
      opts_(std::move(opts)),
      windowW_(opts_.windowW),
      windowH_(opts_.windowH),
      reqW_(opts_.windowW),
      reqH_(opts_.windowH) {
    std::string assets = opts_.assetsDir.empty() ? gameDataDir() + "/assets" : opts_.assetsDir;
    sprites_ = std::make_unique<SpriteBank>();
    sprites_->loadAssets(assets);
    forEachSpriteGenerator([&](const std::string& name, const std::function<Sprite()>& gen) {
        if (!sprites_->has(name)) sprites_->registerGenerator(name, gen);
    });
    mixer_ = std::make_unique<Mixer>(assets);
    cues_ = std::make_unique<Cues>(*mixer_);
    // Everything the code names must be there before anything runs: found missing later, a sprite
    // would leave a piece invisible and a cue would stop the game far from the cause.
    try {
        sprites_->require(declaredSprites());
        mixer_->require(declaredCues());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(e.what()) + " (assets: " + assets + ")");
    }
    games_ = makeRecordingGames(*this, opts_.platform != "desktop");
    platform_ = makeRecordingPlatform(*this);
    worldCanvas_ = std::make_unique<Canvas>(world_);
    guiCanvas_ = std::make_unique<Canvas>(gui_);
    current_ = worldCanvas_.get();
    view.h = std::max(2, int(std::lround(200.0 * windowH_ / std::max(1, windowW_))));
    gui.width = windowW_;
    gui.height = windowH_;
    sharpScaling = opts_.platform == "desktop";
}

Game::~Game() {
    // Instances may reach services from their destructors; free them first.
    order_.clear();
    byKind_.clear();
    slots_.clear();
}

SpriteBank& Game::sprites() { return *sprites_; }
const Sprite& Game::sprite(const SpriteName& name) {
    // Found by name the first time, then by the literal's number.
    std::size_t n = std::size_t(name.number());
    if (n < spriteByNumber_.size() && spriteByNumber_[n]) return *spriteByNumber_[n];
    const Sprite& s = sprites_->get(name);
    if (n >= spriteByNumber_.size()) spriteByNumber_.resize(n + 1, nullptr);
    spriteByNumber_[n] = &s;
    return s;
}
Mixer& Game::sound() { return *mixer_; }
Canvas& Game::canvas() { return *current_; }

void Game::drawInto(Canvas& target, const std::function<void()>& draw) {
    Canvas* before = current_;
    current_ = &target;
    draw();
    current_ = before;
}

void Game::updateMouse() {
    Rect r = pictureRect();
    double fx = r.w > 0 ? (input_.mx - r.x) / r.w : 0;
    double fy = r.h > 0 ? (input_.my - r.y) / r.h : 0;
    mouseRoomX_ = view.x + fx * view.w;
    mouseRoomY_ = view.y + fy * view.h;
    mouseGuiX_ = fx * gui.width;
    mouseGuiY_ = fy * gui.height;
}

void Game::drawFrame() {
    // Without pixels the steps of the drawing passes still run, where and in the order they run
    // with pixels, but no drawing handler does.
    int ww = opts_.pixels ? std::max(1, view.w) : 0, wh = opts_.pixels ? std::max(1, view.h) : 0;
    int gw = opts_.pixels ? std::max(1, int(std::lround(gui.width))) : 0;
    int gh = opts_.pixels ? std::max(1, int(std::lround(gui.height))) : 0;
    if (world_.w != ww || world_.h != wh) world_ = Image(ww, wh);
    if (gui_.w != gw || gui_.h != gh) gui_ = Image(gw, gh);
    const std::vector<Instance*>& order = currentDrawOrder();
    pointerDrawn = false;
    worldCanvas_->setOffset(view.x, view.y);
    worldCanvas_->setBlend(Blend::Normal);
    current_ = worldCanvas_.get();
    std::size_t first = drawStill(order);
    auto shown = [](const Instance* i) { return i->alive_ && i->visible; };
    for (std::size_t k = first; k < order.size(); ++k)
        if (Instance* i = order[k]; shown(i)) {
            i->lateStep();
            if (opts_.pixels) i->draw();
        }
    // The GUI is mostly the same from frame to frame: its calls are kept, and drawn only when
    // they differ from the last frame's.
    guiCanvas_->setOffset(0, 0);
    guiCanvas_->setBlend(Blend::Normal);
    guiCanvas_->beginPass(0);
    current_ = guiCanvas_.get();
    for (Instance* i : order)
        if (shown(i)) {
            i->guiStep();
            if (opts_.pixels) i->drawGui();
        }
    if (guiCanvas_->endPass()) guiChanged_ = true;
    current_ = worldCanvas_.get();
    soundsStarted_ = mixer_->startedThisFrame();
    if (wantAudio) {
        audio_.resize(2 * Mixer::kSamplesPerFrame);
        mixer_->advanceFrame(audio_.data());
    } else {
        mixer_->advanceFrame(nullptr);
    }
}

// Enough for the five looks of a waving flag's shadow, and little memory (a world picture each).
constexpr std::size_t kKeptStills = 4;

std::size_t Game::drawStill(const std::vector<Instance*>& order) {
    const Rgba clearTo = background | 0xFF000000u;
    std::vector<std::uint64_t>& key = lookKey_;
    key.clear();
    std::size_t n = 0;
    if (opts_.pixels) {
        LookKey k(key);
        k.add(view.x);
        k.add(view.y);
        k.add(std::int64_t(view.w));
        k.add(std::int64_t(view.h));
        k.add(std::int64_t(clearTo));
        for (; n < order.size(); ++n) {
            Instance* i = order[n];
            if (!i->alive_ || !i->visible || !i->still) break;
            // Its step first: the picture is of the instance as it is drawn.
            i->lateStep();
            for (std::int64_t w : {std::int64_t(i->id.slot), std::int64_t(i->id.gen), std::int64_t(i->tint)})
                k.add(w);
            for (double v : {i->x, i->y, i->frame, i->scale_x, i->scale_y, i->rotation, i->opacity}) k.add(v);
            k.add(i->sprite);
            k.add(i->mask);
            k.add(i->shape.get());
            // Its own words, then how many: two instances' words can never run into each other.
            std::size_t before = key.size();
            i->stillLook(k);
            k.add(std::int64_t(key.size() - before));
        }
    }
    if (n > 0 && key != stillKey_) {
        // A look the still part had before: that picture becomes the current one again, and the
        // world shows all of it.
        auto kept = std::find_if(stillKept_.begin(), stillKept_.end(), [&](const KeptStill& k) {
            return k.key == key && k.img.w == world_.w && k.img.h == world_.h;
        });
        if (kept != stillKept_.end()) {
            std::swap(kept->key, stillKey_);
            std::swap(kept->img, still_);
            std::rotate(stillKept_.begin(), kept, kept + 1);
            stillSpans_ = false;
        }
    }
    if (n > 0 && key == stillKey_ && still_.w == world_.w && still_.h == world_.h) {
        if (stillSpans_) {
            // Only what the others drew over the still picture last frame is put back.
            worldRowsChanged_.resize(std::size_t(world_.h), 0);
            for (int y = 0, x0 = 0, x1 = 0; y < world_.h; ++y)
                if (worldCanvas_->dirtySpan(y, x0, x1)) {
                    std::size_t at = std::size_t(y) * std::size_t(world_.w) + std::size_t(x0);
                    std::copy_n(still_.px.begin() + std::ptrdiff_t(at), x1 - x0,
                                world_.px.begin() + std::ptrdiff_t(at));
                    worldRowsChanged_[std::size_t(y)] = 1;
                }
        } else {
            std::copy(still_.px.begin(), still_.px.end(), world_.px.begin());
            worldAllChanged_ = true;
        }
        worldCanvas_->restartSpans();
        stillSpans_ = true;
        return n;
    }
    stillSpans_ = false;
    worldAllChanged_ = true;
    worldCanvas_->clear(clearTo);
    for (std::size_t k = 0; k < n; ++k) order[k]->draw();
    if (n > 0) {
        if (!stillKey_.empty()) {
            stillKept_.insert(stillKept_.begin(), KeptStill{std::move(stillKey_), std::move(still_)});
            if (stillKept_.size() > kKeptStills) stillKept_.pop_back();
        }
        still_ = world_;
        std::swap(stillKey_, key);
        worldCanvas_->restartSpans();
        stillSpans_ = true;
    } else if (!stillKey_.empty()) {
        still_ = Image();
        stillKey_.clear();
        stillKept_.clear();
    }
    return n;
}

Rect Game::pictureRect() const {
    return sharpScaling ? sharpBox(view.w, view.h, windowW_, windowH_)
                        : letterbox(view.w, view.h, windowW_, windowH_);
}

void Game::composeWindow(Image& out) const {
    wp::composeWindow(world_, *guiCanvas_, background, windowW_, windowH_, out, sharpScaling);
}

void Game::updateWindow(WindowPicture& pic) {
    // While the world is the still picture but for what was drawn over it, only the rows drawn on
    // since the last update (put back, or drawn this frame) can differ from what it saw then.
    const std::vector<char>* rows = nullptr;
    if (!worldAllChanged_ && stillSpans_) {
        worldRowsChanged_.resize(std::size_t(world_.h), 0);
        for (int y = 0, x0 = 0, x1 = 0; y < world_.h; ++y)
            if (worldCanvas_->dirtySpan(y, x0, x1)) worldRowsChanged_[std::size_t(y)] = 1;
        rows = &worldRowsChanged_;
    }
    pic.update(world_, *guiCanvas_, background, windowW_, windowH_, sharpScaling, rows, !guiChanged_);
    worldRowsChanged_.assign(std::size_t(world_.h), 0);
    worldAllChanged_ = false;
    guiChanged_ = false;
}

void Instance::draw() const {
    if (!sprite) return;
    g->canvas().drawSprite(*sprite, frame, x, y, scale_x, scale_y, rotation, tint, opacity);
}

}  // namespace wp
