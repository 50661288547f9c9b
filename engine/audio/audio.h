// engine/audio: generated clips, audio sources and the mixer.
//
//   AudioClips    clips generated at start-up from parameters, by name:
//                 "siren" (sweep), "engine" (hum; pitch follows the source),
//                 "shot", "explosion", "footstep", "reload" (noise bursts),
//                 "click", "beep", "coin", "alarm" (tones), "helicopter"
//   AudioSource   clip by name, Play / Stop / Pause / IsPlaying, volume,
//                 pitch, loop, play-on-enable, spatial blend and distances,
//                 PlayOneShot. An unknown clip logs one error line and plays
//                 nothing.
//   AudioListener where the ears are (usually on the main camera)
//   AudioSystem   the module. Headless it is silent but keeps every state:
//                 playback advances in real time at the end of each frame.
//                 A front end pulls sound with Audio::Mix (stereo float,
//                 main thread); from then on mixing advances playback.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
