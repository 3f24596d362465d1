// The sound in the page: an AudioContext at the kit's own rate and an
// AudioWorklet that plays what the page hands it. The kit's fill procedure
// runs in the page, between the game's steps (FeedAudio), a little ahead of
// what is being played. Browsers start a context only after the player did
// something on the page: the first key, click or tap resumes it. While the
// game is held (the page put away) the context is suspended and nothing is
// made, so the music goes on where it was.
#include <emscripten.h>

#include <cstdio>

#include "platform/audio_volume.h"
#include "platform/sound.h"
#include "platform/web/web_machine.h"
#include "platform/web/web_settings.h"

namespace {

// How far ahead of the output the samples are made: enough to ride out the
// longest sleep between two feeds and the worklet's reports coming late (it
// tells how far it has played every 100 ms), with room to spare. Only the
// music is played, so a lead this long delays nothing the player does.
constexpr int AheadMicros = 400000;
// Until this much is missing, a feed waits for a later turn: fewer and
// larger blocks cost the page less than one every frame.
constexpr int SmallestBlockMicros = 100000;
constexpr int MostFrames = 8192;

AudioFill Fill = nullptr;
bool Held = false;
int Channels = 1;
int Rate = 0;
char Failure[160] = "";
int16_t Samples[MostFrames * 2];
float Floats[MostFrames * 2];

// 0: open; 1: the browser has no Web Audio; 2: the context would not take
// the rate. Where there is no AudioWorklet (an address that is not a secure
// one, an old browser), a ScriptProcessor plays the same blocks on the
// page's own thread.
// clang-format off
EM_ASYNC_JS(int, OpenInPage, (int rate, int channels), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 1;
  let context;
  try {
    context = new Context({sampleRate: rate, latencyHint: 'playback'});
  } catch (e) {
    return 2;
  }
  const sound = {context, channels, sent: 0, played: 0, received: 0, audible: 0, rate: context.sampleRate,
                 startedBy: ['keydown', 'pointerdown', 'pointerup', 'touchend', 'click']};
  try {
    if (!context.audioWorklet || !window.AudioWorkletNode) throw new Error('no AudioWorklet');
    await context.audioWorklet.addModule(new URL('blockwell-audio.js', document.baseURI).href);
    sound.node = new AudioWorkletNode(context, 'blockwell-feed',
                                      {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels]});
    sound.node.port.onmessage = (event) => Object.assign(sound, event.data);
    sound.post = (block) => sound.node.port.postMessage(block, [block.buffer]);
    sound.kind = 'AudioWorklet';
  } catch (e) {
    const blocks = [];
    let offset = 0;
    sound.node = context.createScriptProcessor(512, 0, channels);
    sound.node.onaudioprocess = (event) => {
      const out = event.outputBuffer;
      for (let i = 0; i < out.length; i++) {
        const block = blocks[0];
        for (let c = 0; c < out.numberOfChannels; c++) {
          out.getChannelData(c)[i] = block ? block[offset + Math.min(c, channels - 1)] : 0;
        }
        if (!block) continue;
        sound.played++;
        offset += channels;
        if (offset >= block.length) {
          blocks.shift();
          offset = 0;
        }
      }
    };
    sound.post = (block) => {
      blocks.push(block);
      sound.received += block.length / channels;
    };
    sound.kind = 'ScriptProcessor';
  }
  sound.node.connect(context.destination);
  sound.held = false;
  sound.resume = () => {
    if (!sound.held && context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
  };
  // A touch lets the page start sound only at its end (pointerup, touchend),
  // a key or a mouse at its start.
  for (const name of sound.startedBy) window.addEventListener(name, sound.resume, true);
  sound.resume();
  Module.blockwellSound = sound;
  return 0;
});
// clang-format on

// clang-format off
EM_JS(int, QueuedFrames, (), {
  const sound = Module.blockwellSound;
  return sound ? sound.sent - sound.played : 0;
});
// clang-format on

// clang-format off
EM_JS(void, PostSamples, (const float* samples, int count, int frames), {
  const sound = Module.blockwellSound;
  if (!sound) return;
  sound.post(HEAPF32.slice(samples >> 2, (samples >> 2) + count));
  sound.sent += frames;
});
// clang-format on

// clang-format off
EM_JS(void, HoldInPage, (int held), {
  const sound = Module.blockwellSound;
  if (!sound) return;
  sound.held = held !== 0;
  if (sound.held) {
    if (sound.context.state === 'running') sound.context.suspend().catch(() => {});
  } else {
    sound.resume();
  }
});
// clang-format on

// clang-format off
EM_JS(void, CloseInPage, (), {
  const sound = Module.blockwellSound;
  if (!sound) return;
  for (const name of sound.startedBy) window.removeEventListener(name, sound.resume, true);
  sound.node.disconnect();
  sound.context.close().catch(() => {});
  Module.blockwellSound = null;
});
// clang-format on

}  // namespace

bool AudioOpen(int rate, int channels, AudioFill fill) {
  if (Fill || !fill || channels < 1 || channels > 2 || rate <= 0) return false;
  switch (OpenInPage(rate, channels)) {
    case 0: break;
    case 1: std::snprintf(Failure, sizeof Failure, "the browser has no Web Audio"); return false;
    case 2: std::snprintf(Failure, sizeof Failure, "the browser cannot play at %d Hz", rate); return false;
    default: std::snprintf(Failure, sizeof Failure, "the browser's sound output failed"); return false;
  }
  Failure[0] = 0;
  Fill = fill;
  Channels = channels;
  Rate = rate;
  if (Held) HoldInPage(1);
  FeedAudio();
  return true;
}

void AudioHold(bool held) {
  Held = held;
  if (Fill) HoldInPage(held ? 1 : 0);
}

const char* AudioFailure() { return Failure; }

void AudioClose() {
  if (!Fill) return;
  CloseInPage();
  Fill = nullptr;
}

void FeedAudio() {
  if (!Fill || Held) return;
  int wanted = int(int64_t(Rate) * AheadMicros / 1000000) - QueuedFrames();
  if (wanted < int(int64_t(Rate) * SmallestBlockMicros / 1000000)) return;
  if (wanted > MostFrames) wanted = MostFrames;
  Fill(Samples, wanted);
  int count = wanted * Channels;
  ScaleSamples(Samples, count, MusicVolume());
  for (int i = 0; i < count; ++i) Floats[i] = float(Samples[i]) / 32768.0f;
  PostSamples(Floats, count, wanted);
}
