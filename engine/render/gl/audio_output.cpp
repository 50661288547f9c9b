/*
 * Plays mixed sound through an SDL device in queue mode: Open starts it, Pump pushes frames into
 * its queue, and Close undoes whatever part of Open succeeded. Pump does nothing until a device is
 * open and a mixer is set. A frame here is kChannels floats, which is the unit the mixer is asked
 * for.
 */
#include "engine/render/gl/audio_output.h"

#include <SDL.h>

#include <algorithm>

namespace bl::gl {

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(std::string& error, int rate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    Close();
    return false;
  }
  // SDL may grant another rate than the one asked for, so Pump counts with this one.
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sdlStarted_ = false;
}

void AudioOutput::Pump(double leadSeconds) {
  if (!device_ || !mixer_) return;
  const int frameBytes = static_cast<int>(sizeof(float)) * kChannels;
  int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / frameBytes;
  // At 48000 Hz a lead of 0.08 s is 3840 frames; with 3000 still queued 840 are missing, which the
  // rounding below makes 1024.
  int want = static_cast<int>(leadSeconds * rate_) - queued;
  if (want <= 0) return;
  // Whole blocks of 256 frames keep pitch-shifted sources stepping evenly.
  want = std::min((want + 255) / 256 * 256, rate_ / 2);
  size_t samples = static_cast<size_t>(want) * kChannels;
  if (buffer_.size() < samples) buffer_.resize(samples);
  std::fill(buffer_.begin(), buffer_.begin() + static_cast<long>(samples), 0.0f);
  mixer_(buffer_.data(), want);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(samples * sizeof(float)));
}

void AudioOutput::SetPaused(bool paused) {
  if (!device_) return;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  // Sound queued before the pause would otherwise be heard on resume.
  if (paused) SDL_ClearQueuedAudio(device_);
}

}  // namespace bl::gl
