#include "platform/sound/song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/fmath.h"
#include "platform/sound/instrument_keys.h"
#include "platform/sound/text_lines.h"

namespace wp::synth {

namespace {

// Factors for '!' and '?' after a step. Repeated marks multiply, so '!!' gives 1.69.
constexpr double kAccent = 1.3, kSoft = 0.55;

struct PatternDraft {
    TextLine header;
    std::vector<std::string> steps;
    std::vector<std::string> open;  // tokens of a bar not yet closed by '|'
};

struct TrackDraft {
    TextLine header;
    SongTrack track;
    std::string instrument;            // melodic tracks
    std::map<char, std::string> hits;  // drum tracks: letter -> instrument
    double legato = 0.9;
    double transpose = 0;
    int steps = 0;  // steps per beat; 0: the song's
    std::map<std::string, PatternDraft> patterns;
    std::vector<std::pair<TextLine, std::string>> play;
};

void closeBar(const TextFile& f, const TextLine& l, PatternDraft& p, int perBar) {
    if (p.open.empty()) return;
    if (int(p.open.size()) != perBar)
        f.fail(l,
               "a bar has " + std::to_string(p.open.size()) + " steps, expected " + std::to_string(perBar));
    p.steps.insert(p.steps.end(), p.open.begin(), p.open.end());
    p.open.clear();
}

// Splits "NAME+3*2" into its name, transposition and repeat count.
void playItem(const TextFile& f, const TextLine& l, const std::string& item, std::string& name, int& shift,
              int& times) {
    shift = 0;
    times = 1;
    std::size_t star = item.find('*');
    std::string head = item.substr(0, star);
    if (star != std::string::npos) {
        std::string t = item.substr(star + 1);
        char* end = nullptr;
        long v = std::strtol(t.c_str(), &end, 10);
        // A character left over after the number, as in '*2x', is an error rather than ignored.
        if (t.empty() || *end || v < 1 || v > 256) f.fail(l, "bad repeat in '" + item + "'");
        times = int(v);
    }
    // 'A-12*4' gives A, -12 and 4. The first sign ends the name, so a pattern whose name contains
    // '+' or '-' cannot be played.
    std::size_t sign = head.find_first_of("+-");
    name = head.substr(0, sign);
    if (sign != std::string::npos) {
        std::string t = head.substr(sign);
        char* end = nullptr;
        long v = std::strtol(t.c_str(), &end, 10);
        if (t.size() < 2 || *end || v < -48 || v > 48) f.fail(l, "bad transposition in '" + item + "'");
        shift = int(v);
    }
}

// The song as written, before its tracks become events.
struct SongDraft {
    Song song;
    int steps = 4;  // steps per beat of the tracks that do not set their own
    double gain = 1;
    bool haveBars = false;
    std::map<std::string, std::pair<TextLine, InstrumentDraft>> instruments;
    std::vector<std::string> instrumentOrder;
    std::vector<TrackDraft> tracks;
};

// A line of bars: its steps go into the pattern, each bar checked when its '|' closes it.
void readBars(const TextFile& f, const TextLine& l, PatternDraft& p, int perBar) {
    for (const std::string& w : l.words) {
        if (w == "|") {
            closeBar(f, l, p, perBar);
        } else if (w.find('|') != std::string::npos) {
            f.fail(l, "put spaces around '|' in '" + w + "'");
        } else {
            p.open.push_back(w);
        }
    }
}

// One key line of a track; a `pattern` line returns the pattern its bar lines go into.
PatternDraft* readTrackKey(const TextFile& f, const TextLine& l, TrackDraft& t) {
    const std::string& k = l.words[0];
    if (k == "instrument") {
        f.expectWords(l, 1, 1);
        t.instrument = l.words[1];
    } else if (k == "hit") {
        f.expectWords(l, 2, 2);
        if (l.words[1].size() != 1 || !std::islower(static_cast<unsigned char>(l.words[1][0])))
            f.fail(l, "a hit is named by one lower-case letter");
        t.hits[l.words[1][0]] = l.words[2];
    } else if (k == "vol") {
        f.expectWords(l, 1, 1);
        t.track.vol = f.number(l, 1);
    } else if (k == "pan") {
        f.expectWords(l, 1, 1);
        t.track.pan = std::clamp(f.number(l, 1), -1.0, 1.0);
    } else if (k == "legato") {
        f.expectWords(l, 1, 1);
        t.legato = f.number(l, 1);
        if (t.legato <= 0 || t.legato > 2) f.fail(l, "legato must lie between 0 and 2");
    } else if (k == "transpose") {
        f.expectWords(l, 1, 1);
        t.transpose = f.number(l, 1);
    } else if (k == "steps") {
        f.expectWords(l, 1, 1);
        t.steps = int(f.number(l, 1));
        if (t.steps < 1 || t.steps > 12) f.fail(l, "steps per beat must be 1 to 12");
    } else if (k == "echo") {
        f.expectWords(l, 3, 3);
        t.track.echoDelay = f.number(l, 1);
        t.track.echoFeedback = f.number(l, 2);
        t.track.echoMix = f.number(l, 3);
        if (t.track.echoDelay <= 0 || t.track.echoDelay > 2 || t.track.echoFeedback < 0 ||
            t.track.echoFeedback > 0.9 || t.track.echoMix < 0 || t.track.echoMix > 1)
            f.fail(l, "echo takes a delay (0 to 2 s), a feedback (0 to 0.9) and a mix (0 to 1)");
    } else if (k == "pattern") {
        f.expectWords(l, 1, 1);
        if (t.patterns.count(l.words[1])) f.fail(l, "pattern '" + l.words[1] + "' is defined twice");
        PatternDraft* p = &t.patterns[l.words[1]];
        p->header = l;
        return p;
    } else if (k == "play") {
        f.expectWords(l, 1, 64);
        for (std::size_t w = 1; w < l.words.size(); ++w) t.play.emplace_back(l, l.words[w]);
    } else {
        f.fail(l, "unknown track key '" + k + "'");
    }
    return nullptr;
}

// One key line of the song itself, before its first instrument or track.
void readSongKey(const TextFile& f, const TextLine& l, SongDraft& d) {
    const std::string& k = l.words[0];
    Song& song = d.song;
    if (k == "once") {
        f.expectWords(l, 0, 0);
        song.once = true;
    } else if (k == "gain") {
        f.expectWords(l, 1, 1);
        d.gain = f.number(l, 1);
        if (d.gain <= 0 || d.gain > 4) f.fail(l, "gain must lie between 0 and 4");
    } else if (k == "tempo") {
        f.expectWords(l, 1, 1);
        song.tempo = f.number(l, 1);
        if (song.tempo < 30 || song.tempo > 300) f.fail(l, "tempo must be 30 to 300 beats a minute");
    } else if (k == "beats") {
        f.expectWords(l, 1, 1);
        song.beats = int(f.number(l, 1));
        if (song.beats < 1 || song.beats > 12) f.fail(l, "beats per bar must be 1 to 12");
    } else if (k == "steps") {
        f.expectWords(l, 1, 1);
        d.steps = int(f.number(l, 1));
        if (d.steps < 1 || d.steps > 12) f.fail(l, "steps per beat must be 1 to 12");
    } else if (k == "bars") {
        f.expectWords(l, 1, 1);
        song.bars = int(f.number(l, 1));
        if (song.bars < 1 || song.bars > 256) f.fail(l, "bars must be 1 to 256");
        d.haveBars = true;
    } else {
        f.fail(l, "unknown song key '" + k + "'");
    }
}

// The file's lines in order: the song's keys, then instrument and track blocks, a track's
// patterns followed by their bar lines.
SongDraft readSong(const TextFile& f) {
    SongDraft d;
    InstrumentDraft* inst = nullptr;
    TrackDraft* track = nullptr;
    PatternDraft* pattern = nullptr;
    for (const TextLine& l : f.lines()) {
        const std::string& k = l.words[0];
        if (k[0] == '|') {
            if (!pattern) f.fail(l, "bar lines belong after 'pattern NAME'");
            readBars(f, l, *pattern, d.song.beats * (track->steps ? track->steps : d.steps));
            continue;
        }
        if (pattern && !pattern->open.empty()) f.fail(l, "the last bar above is not closed with '|'");
        pattern = nullptr;
        if (k == "instrument" && !track) {
            f.expectWords(l, 1, 1);
            if (d.instruments.count(l.words[1]))
                f.fail(l, "instrument '" + l.words[1] + "' is defined twice");
            d.instrumentOrder.push_back(l.words[1]);
            inst = &(d.instruments[l.words[1]] = {l, InstrumentDraft{}}).second;
        } else if (k == "track") {
            f.expectWords(l, 1, 1);
            track = &d.tracks.emplace_back();
            track->header = l;
            track->track.name = l.words[1];
            inst = nullptr;
        } else if (inst) {
            if (!inst->apply(f, l)) f.fail(l, "unknown instrument key '" + k + "'");
        } else if (track) {
            pattern = readTrackKey(f, l, *track);
        } else {
            readSongKey(f, l, d);
        }
    }
    if (pattern && !pattern->open.empty()) f.fail(pattern->header, "the last bar is not closed with '|'");
    return d;
}

// A track's play list spelled out: every step token the track plays, with its transposition.
std::vector<std::pair<std::string, int>> playedSteps(const TextFile& f, const TrackDraft& t) {
    std::vector<std::pair<std::string, int>> seq;
    for (const auto& [line, item] : t.play) {
        std::string n;
        int shift, times;
        playItem(f, line, item, n, shift, times);
        auto it = t.patterns.find(n);
        if (it == t.patterns.end()) f.fail(line, "pattern '" + n + "' is not defined in this track");
        for (int r = 0; r < times; ++r)
            for (const std::string& s : it->second.steps) seq.emplace_back(s, shift);
    }
    return seq;
}

// Strips a step token's trailing accents ('!') and softenings ('?'); returns its velocity.
double velocityOf(std::string& tok) {
    double v = 1;
    while (!tok.empty() && (tok.back() == '!' || tok.back() == '?')) {
        v *= tok.back() == '!' ? kAccent : kSoft;
        tok.pop_back();
    }
    return v;
}

// How a track's steps become notes: drum letters name their instruments, a melodic track's
// notes go to its one instrument.
struct TrackVoices {
    std::map<char, int> hits;  // drums: letter -> instrument index
    int melodic = -1;          // melodic tracks: the instrument index
};

// The track's steps as events, gates still in samples: '.' rests, '-' holds a melodic track's
// notes a step longer, "C4+E4" is a chord, a drum step sounds each of its letters.
void makeEvents(const TextFile& f, TrackDraft& t, const Song& song, const TrackVoices& voices,
                const std::vector<std::pair<std::string, int>>& seq, double stepSamples) {
    const TextLine& h = t.header;
    const bool drums = !t.hits.empty();
    std::vector<std::size_t> open;  // events still being held by '-'
    auto startOf = [&](std::size_t i) { return std::lround(double(i) * stepSamples); };
    for (std::size_t i = 0; i < seq.size(); ++i) {
        std::string tok = seq[i].first;
        if (tok == "-") {
            if (!drums)
                for (std::size_t e : open) t.track.events[e].gate += stepSamples;
            continue;
        }
        open.clear();
        if (tok == ".") continue;
        double vel = velocityOf(tok);
        if (drums) {
            for (char c : tok) {
                auto it = voices.hits.find(c);
                if (it == voices.hits.end())
                    f.fail(h, "track '" + t.track.name + "' has no hit '" + std::string(1, c) + "'");
                SongEvent e;
                e.start = startOf(i);
                e.gate = stepSamples;
                e.inst = it->second;
                e.freq = song.instruments[e.inst].freq;
                e.vel = vel;
                t.track.events.push_back(e);
            }
            continue;
        }
        std::size_t from = 0;
        while (from <= tok.size()) {
            std::size_t plus = tok.find('+', from);
            std::string note = tok.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            double hz;
            if (!synth::noteFrequency(note, hz))
                f.fail(h, "track '" + t.track.name + "': '" + note + "' is not a note");
            SongEvent e;
            e.start = startOf(i);
            e.gate = stepSamples;
            e.inst = voices.melodic;
            e.freq = hz * fm::exp2((seq[i].second + t.transpose) / 12);
            e.vel = vel;
            open.push_back(t.track.events.size());
            t.track.events.push_back(e);
            if (plus == std::string::npos) break;
            from = plus + 1;
        }
    }
}

// Seconds a track's echo still sounds after its last note: until it has died to a thousandth.
double echoTailOf(const SongTrack& t) {
    if (t.echoMix > 0 && t.echoFeedback > 0) return t.echoDelay * fm::log(0.001) / fm::log(t.echoFeedback);
    if (t.echoMix > 0) return t.echoDelay;
    return 0;
}

}  // namespace

Song parseSong(const std::string& path, const std::string& name) {
    TextFile f(path);
    SongDraft d = readSong(f);
    if (!d.haveBars) throw std::runtime_error(path + ": the song needs 'bars'");
    if (d.tracks.empty()) throw std::runtime_error(path + ": the song has no track");
    Song& song = d.song;
    song.name = name;
    song.file = path;

    std::map<std::string, int> instIndex;
    for (const std::string& n : d.instrumentOrder) {
        instIndex[n] = int(song.instruments.size());
        song.instruments.push_back(d.instruments[n].second.finish());
    }
    const double beatSamples = 60.0 / song.tempo * kRate;
    song.length = std::lround(song.bars * song.beats * beatSamples);
    double longestRelease = 0;
    for (const Instrument& in : song.instruments) longestRelease = std::max(longestRelease, in.release);
    double echoTail = 0;

    for (std::size_t ti = 0; ti < d.tracks.size(); ++ti) {
        TrackDraft& t = d.tracks[ti];
        const TextLine& h = t.header;
        const int perBeat = t.steps ? t.steps : d.steps;
        const bool drums = !t.hits.empty();
        if (drums == !t.instrument.empty()) f.fail(h, "a track takes either 'instrument' or 'hit' lines");
        auto lookup = [&](const std::string& n) {
            auto it = instIndex.find(n);
            if (it == instIndex.end()) f.fail(h, "instrument '" + n + "' is not defined");
            return it->second;
        };
        TrackVoices voices;
        for (const auto& [c, n] : t.hits) voices.hits[c] = lookup(n);
        if (!drums) voices.melodic = lookup(t.instrument);

        std::vector<std::pair<std::string, int>> seq = playedSteps(f, t);
        const long wantSteps = long(song.bars) * song.beats * perBeat;
        if (long(seq.size()) != wantSteps)
            f.fail(h, "track '" + t.track.name + "' plays " +
                          std::to_string(seq.size() / (song.beats * perBeat)) + " bars, the song has " +
                          std::to_string(song.bars));
        makeEvents(f, t, song, voices, seq, beatSamples / perBeat);
        for (std::size_t e = 0; e < t.track.events.size(); ++e) {
            SongEvent& ev = t.track.events[e];
            ev.gate = ev.gate * t.legato / kRate;
            ev.seed = std::uint32_t(ti * 100003u + e * 7u + 1);
        }
        echoTail = std::max(echoTail, echoTailOf(t.track));
        t.track.vol *= d.gain;
        song.tracks.push_back(std::move(t.track));
    }
    song.tail = std::lround(std::min(4.0, longestRelease + echoTail + 0.05) * kRate);
    return song;
}

SongStream::SongStream(const Song& song) : song_(song), tracks_(song.tracks.size()) {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const SongTrack& t = song.tracks[i];
        if (t.echoMix > 0)
            tracks_[i].echo.assign(std::size_t(std::max(1L, std::lround(t.echoDelay * kRate))), 0.0f);
    }
}

// Drops everything still sounding. A note that began before pos is not taken up again, so the
// track stays silent until its next event. The echo index may stay where it is, because every slot
// is zero.
void SongStream::seek(long pos) {
    pos_ = pos;
    ended_ = pos >= song_.length;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackState& s = tracks_[i];
        s.voices.clear();
        std::fill(s.echo.begin(), s.echo.end(), 0.0f);
        const auto& ev = song_.tracks[i].events;
        s.next = std::size_t(std::lower_bound(ev.begin(), ev.end(), pos,
                                              [](const SongEvent& e, long p) { return e.start < p; }) -
                             ev.begin());
    }
}

// Starts each event due by now, including all notes of a chord, and moves the index past it so
// that none starts twice.
void SongStream::startNotes() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackState& s = tracks_[i];
        const auto& ev = song_.tracks[i].events;
        while (s.next < ev.size() && ev[s.next].start <= pos_) {
            const SongEvent& e = ev[s.next++];
            Note n;
            n.inst = &song_.instruments[std::size_t(e.inst)];
            n.freq = e.freq;
            n.gate = e.gate;
            n.vel = e.vel;
            n.seed = e.seed;
            s.voices.emplace_back(n);
        }
    }
}

void SongStream::render(float* out, int n, bool loop) {
    int done = 0;
    while (done < n) {
        if (!ended_ && pos_ >= song_.length) {
            if (loop) {
                pos_ = 0;
                for (TrackState& s : tracks_) s.next = 0;
            } else {
                ended_ = true;
            }
        }
        long chunk = n - done;
        if (!ended_) {
            startNotes();
            chunk = std::min(chunk, song_.length - pos_);
            for (std::size_t i = 0; i < tracks_.size(); ++i) {
                const auto& ev = song_.tracks[i].events;
                if (tracks_[i].next < ev.size()) chunk = std::min(chunk, ev[tracks_[i].next].start - pos_);
            }
        }
        const int c = int(chunk);
        if (int(scratch_.size()) < c) scratch_.resize(std::size_t(c));
        float* o = out + 2 * done;
        for (std::size_t i = 0; i < tracks_.size(); ++i) {
            TrackState& s = tracks_[i];
            const SongTrack& t = song_.tracks[i];
            if (s.voices.empty() && s.echo.empty()) continue;
            std::fill(scratch_.begin(), scratch_.begin() + c, 0.0f);
            for (NoteVoice& v : s.voices) v.render(scratch_.data(), c);
            s.voices.erase(
                std::remove_if(s.voices.begin(), s.voices.end(),
                               [](const NoteVoice& v) { return v.position() >= v.totalSamples(); }),
                s.voices.end());
            if (!s.echo.empty()) {
                const float fb = float(t.echoFeedback), mix = float(t.echoMix);
                const std::size_t size = s.echo.size();
                for (int j = 0; j < c; ++j) {
                    float back = s.echo[s.echoAt];
                    s.echo[s.echoAt] = scratch_[j] + fb * back;
                    scratch_[j] += mix * back;
                    if (++s.echoAt == size) s.echoAt = 0;
                }
            }
            const float l = float(t.vol * std::min(1.0, 1 - t.pan)),
                        r = float(t.vol * std::min(1.0, 1 + t.pan));
            for (int j = 0; j < c; ++j) {
                o[2 * j] += scratch_[j] * l;
                o[2 * j + 1] += scratch_[j] * r;
            }
        }
        pos_ += chunk;
        done += c;
    }
}

}  // namespace wp::synth
