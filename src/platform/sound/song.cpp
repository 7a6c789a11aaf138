/*
 * Reads a song's text into tracks of timed note events and plays them as a stream of stereo
 * samples. parseSong first gathers instruments, tracks and patterns as drafts, then expands each
 * track's play list into steps and the steps into events. SongStream walks those events with one
 * index per track and cuts its output at each event, so notes start on their exact sample. Both
 * seeking and playing depend on the events of a track being in order of start.
 */
#include "platform/sound/song.h"

#include <algorithm>
#include <cmath>
#include <cctype>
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

// What is known of a track while reading. Instruments and patterns stay as names here and are
// looked up once the whole file has been read; each play item keeps its line for error messages.
struct TrackDraft {
    TextLine header;
    SongTrack track;
    std::string instrument;                // melodic tracks
    std::map<char, std::string> hits;      // drum tracks: letter -> instrument
    double legato = 0.9;
    double transpose = 0;
    int steps = 0;  // steps per beat; 0: the song's
    std::map<std::string, PatternDraft> patterns;
    std::vector<std::pair<TextLine, std::string>> play;
};

// Does nothing when no step is waiting, so the '|' that opens a line is harmless. It also means a
// bar left open at the end of one line can be closed by the '|' that begins the next.
void closeBar(const TextFile& f, const TextLine& l, PatternDraft& p, int perBar) {
    if (p.open.empty()) return;
    if (int(p.open.size()) != perBar)
        f.fail(l, "a bar has " + std::to_string(p.open.size()) + " steps, expected " + std::to_string(perBar));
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

}  // namespace

// Reads in two stages: the line loop fills drafts and checks single values, and the part after it
// resolves names and computes times, for which tempo, bars and instruments must be final. Errors
// are thrown, so no partial song is returned.
Song parseSong(const std::string& path, const std::string& name) {
    TextFile f(path);
    Song song;
    song.name = name;
    song.file = path;
    int steps = 4;
    std::map<std::string, std::pair<TextLine, InstrumentDraft>> instruments;
    // The map sorts by name; this keeps the order of the file for the instrument numbers.
    std::vector<std::string> instrumentOrder;
    std::vector<TrackDraft> tracks;
    InstrumentDraft* inst = nullptr;
    TrackDraft* track = nullptr;
    PatternDraft* pattern = nullptr;
    TextLine songHeader;
    bool haveBars = false;
    double songGain = 1;

    for (const TextLine& l : f.lines()) {
        const std::string& k = l.words[0];
        if (k[0] == '|') {
            if (!pattern) f.fail(l, "bar lines belong after 'pattern NAME'");
            // Worked out as the bars are read, so a track's 'steps' line has to precede its
            // patterns. With 3 beats, a track with 2 steps per beat needs 6 per bar; one without
            // its own value takes the song's, 12 at the default of 4.
            int perBar = song.beats * (track->steps ? track->steps : steps);
            for (const std::string& w : l.words) {
                if (w == "|") {
                    closeBar(f, l, *pattern, perBar);
                } else if (w.find('|') != std::string::npos) {
                    f.fail(l, "put spaces around '|' in '" + w + "'");
                } else {
                    pattern->open.push_back(w);
                }
            }
            continue;
        }
        // Any line that is not a bar line ends the pattern, and an unfinished bar must not vanish
        // with it.
        if (pattern && !pattern->open.empty()) f.fail(l, "the last bar above is not closed with '|'");
        pattern = nullptr;
        // Before the first track this word defines an instrument; inside a track it chooses one.
        // Definitions therefore all come before the tracks.
        if (k == "instrument" && !track) {
            f.expectWords(l, 1, 1);
            if (instruments.count(l.words[1])) f.fail(l, "instrument '" + l.words[1] + "' is defined twice");
            instrumentOrder.push_back(l.words[1]);
            // Elements of a map stay in place when others are added, so the pointer remains valid.
            inst = &(instruments[l.words[1]] = {l, InstrumentDraft{}}).second;
            continue;
        }
        if (k == "track") {
            f.expectWords(l, 1, 1);
            tracks.emplace_back();
            // Adding a track may move the earlier ones, so the pointer is taken anew. No pattern
            // pointer into them survives, as it was cleared above.
            track = &tracks.back();
            track->header = l;
            track->track.name = l.words[1];
            inst = nullptr;
            continue;
        }
        // Until the next instrument or track, lines are instrument keys, so the song's own keys
        // have to come before the first instrument.
        if (inst) {
            if (!inst->apply(f, l)) f.fail(l, "unknown instrument key '" + k + "'");
            continue;
        }
        if (track) {
            TrackDraft& t = *track;
            if (k == "instrument") {
                f.expectWords(l, 1, 1);
                t.instrument = l.words[1];
            } else if (k == "hit") {
                f.expectWords(l, 2, 2);
                // One letter each, because a drum step is read letter by letter: 'ks' strikes both
                // k and s. The cast is needed since islower is undefined for negative char values.
                if (l.words[1].size() != 1 || !std::islower(static_cast<unsigned char>(l.words[1][0])))
                    f.fail(l, "a hit is named by one lower-case letter");
                t.hits[l.words[1][0]] = l.words[2];
            } else if (k == "vol") {
                f.expectWords(l, 1, 1);
                t.track.vol = f.number(l, 1);
            } else if (k == "pan") {
                f.expectWords(l, 1, 1);
                // The limits keep both channel factors in SongStream::render from 0 to 1.
                t.track.pan = std::clamp(f.number(l, 1), -1.0, 1.0);
            } else if (k == "legato") {
                f.expectWords(l, 1, 1);
                t.legato = f.number(l, 1);
                // Above 1, a note is held on into the time of the following step.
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
                pattern = &t.patterns[l.words[1]];
                pattern->header = l;
            } else if (k == "play") {
                f.expectWords(l, 1, 64);
                // Items add up over several 'play' lines and keep their order.
                for (std::size_t w = 1; w < l.words.size(); ++w) t.play.emplace_back(l, l.words[w]);
            } else {
                f.fail(l, "unknown track key '" + k + "'");
            }
            continue;
        }
        if (k == "once") {
            f.expectWords(l, 0, 0);
            song.once = true;
        } else if (k == "gain") {
            f.expectWords(l, 1, 1);
            songGain = f.number(l, 1);
            if (songGain <= 0 || songGain > 4) f.fail(l, "gain must lie between 0 and 4");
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
            steps = int(f.number(l, 1));
            if (steps < 1 || steps > 12) f.fail(l, "steps per beat must be 1 to 12");
        } else if (k == "bars") {
            f.expectWords(l, 1, 1);
            song.bars = int(f.number(l, 1));
            if (song.bars < 1 || song.bars > 256) f.fail(l, "bars must be 1 to 256");
            haveBars = true;
            songHeader = l;
        } else {
            f.fail(l, "unknown song key '" + k + "'");
        }
    }
    // At the end of the file no further line triggers the check inside the loop.
    if (pattern && !pattern->open.empty()) f.fail(pattern->header, "the last bar is not closed with '|'");
    if (!haveBars) throw std::runtime_error(path + ": the song needs 'bars'");
    if (tracks.empty()) throw std::runtime_error(path + ": the song has no track");

    std::map<std::string, int> instIndex;
    for (const std::string& n : instrumentOrder) {
        instIndex[n] = int(song.instruments.size());
        song.instruments.push_back(instruments[n].second.finish());
    }
    // Kept as a fraction and rounded only where a position is needed. At tempo 120 and 48 kHz a
    // beat is 24000 samples, so 8 bars of 4 beats last 768000.
    const double beatSamples = 60.0 / song.tempo * kRate;
    song.length = std::lround(song.bars * song.beats * beatSamples);
    double longestRelease = 0;
    for (const Instrument& in : song.instruments) longestRelease = std::max(longestRelease, in.release);
    double echoTail = 0;

    for (std::size_t ti = 0; ti < tracks.size(); ++ti) {
        TrackDraft& t = tracks[ti];
        const TextLine& h = t.header;
        const int perBeat = t.steps ? t.steps : steps;
        const double stepSamples = beatSamples / perBeat;
        const bool drums = !t.hits.empty();
        // The two sides are equal when the track has both kinds of line or neither, and both cases
        // are errors.
        if (drums == !t.instrument.empty()) f.fail(h, "a track takes either 'instrument' or 'hit' lines");
        auto lookup = [&](const std::string& n) {
            auto it = instIndex.find(n);
            if (it == instIndex.end()) f.fail(h, "instrument '" + n + "' is not defined");
            return it->second;
        };
        std::map<char, int> hitInst;
        // Looks up every hit, including letters that no step uses, so a wrong instrument name
        // always shows.
        for (const auto& [c, n] : t.hits) hitInst[c] = lookup(n);
        const int melodic = drums ? -1 : lookup(t.instrument);

        // The whole track as one flat run of steps, which lets a '-' at the start of a pattern
        // hold the last note of the one before.
        std::vector<std::pair<std::string, int>> seq;  // step token and transposition
        for (const auto& [line, item] : t.play) {
            std::string n;
            int shift, times;
            playItem(f, line, item, n, shift, times);
            auto it = t.patterns.find(n);
            if (it == t.patterns.end()) f.fail(line, "pattern '" + n + "' is not defined in this track");
            for (int r = 0; r < times; ++r)
                for (const std::string& s : it->second.steps) seq.emplace_back(s, shift);
        }
        const long wantSteps = long(song.bars) * song.beats * perBeat;
        // Tracks are neither repeated nor cut to fit: each must fill the song exactly. 8 bars of 4
        // beats at 4 steps need 128 steps.
        if (long(seq.size()) != wantSteps)
            f.fail(h, "track '" + t.track.name + "' plays " + std::to_string(seq.size() / (song.beats * perBeat)) +
                          " bars, the song has " + std::to_string(song.bars));

        // Also strips the marks from the token, leaving only note names or hit letters. The marks
        // stand at the end and count for the whole chord.
        auto velocityOf = [&](std::string& tok) {
            double v = 1;
            while (!tok.empty() && (tok.back() == '!' || tok.back() == '?')) {
                v *= tok.back() == '!' ? kAccent : kSoft;
                tok.pop_back();
            }
            return v;
        };
        // Indices rather than pointers, since the events vector moves as it grows.
        std::vector<std::size_t> open;  // events still being held by '-'
        // Counted from the song's start so that rounding does not build up. With steps of 5538.46
        // samples, step 3 starts at 16615, where adding rounded steps would give 16614. Starts
        // never decrease, which keeps the events sorted.
        auto startOf = [&](std::size_t i) { return std::lround(double(i) * stepSamples); };
        for (std::size_t i = 0; i < seq.size(); ++i) {
            std::string tok = seq[i].first;
            if (tok == "-") {
                // Lengthens all notes of the last chord by one step. After a rest the list is
                // empty and nothing is held; drum hits are never lengthened.
                if (!drums)
                    for (std::size_t e : open) t.track.events[e].gate += stepSamples;
                continue;
            }
            open.clear();
            if (tok == ".") continue;
            double vel = velocityOf(tok);
            if (drums) {
                for (char c : tok) {
                    auto it = hitInst.find(c);
                    if (it == hitInst.end())
                        f.fail(h, "track '" + t.track.name + "' has no hit '" + std::string(1, c) + "'");
                    SongEvent e;
                    e.start = startOf(i);
                    e.gate = stepSamples;
                    e.inst = it->second;
                    // Drums sound at their instrument's own pitch; the transpositions of the track
                    // and the play item do not reach them.
                    e.freq = song.instruments[e.inst].freq;
                    e.vel = vel;
                    t.track.events.push_back(e);
                }
                continue;
            }
            // Splits a chord at '+', so 'c4+e4+g4' becomes three events with the same start.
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
                e.inst = melodic;
                // The play item's shift and the track's transposition add up in semitones: 3 and
                // -12 make -9, a factor of about 0.595.
                e.freq = hz * fm::exp2((seq[i].second + t.transpose) / 12);
                e.vel = vel;
                open.push_back(t.track.events.size());
                t.track.events.push_back(e);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        for (std::size_t e = 0; e < t.track.events.size(); ++e) {
            SongEvent& ev = t.track.events[e];
            // Until here the gate counts samples; now it becomes seconds, so this must follow the
            // loop that adds held steps. A step of 6000 samples held for two more gives 18000 *
            // 0.9 / 48000 = 0.3375 s.
            ev.gate = ev.gate * t.legato / kRate;
            ev.seed = std::uint32_t(ti * 100003u + e * 7u + 1);
        }
        // Time for the echo to fall to a thousandth: a delay of 0.25 s with feedback 0.5 takes
        // about 2.5 s. Zero feedback has its own case, as the formula would give no time at all
        // although one repeat is heard.
        if (t.track.echoMix > 0 && t.track.echoFeedback > 0)
            echoTail = std::max(echoTail, t.track.echoDelay * fm::log(0.001) / fm::log(t.track.echoFeedback));
        else if (t.track.echoMix > 0)
            echoTail = std::max(echoTail, t.track.echoDelay);
        // The song's gain ends up in the track volumes, so playback has no separate factor to
        // apply.
        t.track.vol *= songGain;
        song.tracks.push_back(std::move(t.track));
    }
    // Covers the longest release and the longest echo one after the other, with a small margin and
    // a limit of 4 s.
    song.tail = std::lround(std::min(4.0, longestRelease + echoTail + 0.05) * kRate);
    return song;
}

SongStream::SongStream(const Song& song) : song_(song), tracks_(song.tracks.size()) {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const SongTrack& t = song.tracks[i];
        // The buffer is exactly one delay long. It stays empty for a track without echo, which
        // render takes as the sign to skip the echo.
        if (t.echoMix > 0) tracks_[i].echo.assign(std::size_t(std::max(1L, std::lround(t.echoDelay * kRate))), 0.0f);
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

// Adds n stereo frames to out without clearing it, so the caller provides the starting content.
// The work is split at note starts and at the song's end: at position 100 with the next event at
// 500, a request for 800 frames runs as 400 and 400.
void SongStream::render(float* out, int n, bool loop) {
    int done = 0;
    while (done < n) {
        if (!ended_ && pos_ >= song_.length) {
            if (loop) {
                // Voices and echoes are kept, so what rings at the end carries on over the
                // beginning.
                pos_ = 0;
                for (TrackState& s : tracks_) s.next = 0;
            } else {
                // From here no notes start and only voices and echoes die away. A later call with
                // loop set does not wrap either; seek is what clears this.
                ended_ = true;
            }
        }
        long chunk = n - done;
        if (!ended_) {
            startNotes();
            // Always at least one sample: the position is before the end, and startNotes has
            // consumed every event up to it. Without that the loop would not advance.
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
            // A track with an echo is processed even with no voice left, or its repeats would
            // freeze.
            if (s.voices.empty() && s.echo.empty()) continue;
            std::fill(scratch_.begin(), scratch_.begin() + c, 0.0f);
            for (NoteVoice& v : s.voices) v.render(scratch_.data(), c);
            s.voices.erase(std::remove_if(s.voices.begin(), s.voices.end(),
                                          [](const NoteVoice& v) { return v.position() >= v.totalSamples(); }),
                           s.voices.end());
            if (!s.echo.empty()) {
                const float fb = float(t.echoFeedback), mix = float(t.echoMix);
                const std::size_t size = s.echo.size();
                for (int j = 0; j < c; ++j) {
                    // The slot holds what was stored one delay ago, so it is read before being
                    // overwritten. The dry sound goes in before the mix is added, which keeps the
                    // mix out of the feedback.
                    float back = s.echo[s.echoAt];
                    s.echo[s.echoAt] = scratch_[j] + fb * back;
                    scratch_[j] += mix * back;
                    if (++s.echoAt == size) s.echoAt = 0;
                }
            }
            // Pan lowers the far side and never raises the near one: 0.5 gives 0.5 left and 1
            // right, and the centre leaves both at full volume.
            const float l = float(t.vol * std::min(1.0, 1 - t.pan)), r = float(t.vol * std::min(1.0, 1 + t.pan));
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
