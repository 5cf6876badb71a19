// The sound module's one entry: QtAudio, made when the platform first sounds.

#include <QtGlobal>

#include "qt_audio.h"

extern "C" Q_DECL_EXPORT greylamp::ui::AudioOut* greylamp_audio_out() { return new greylamp::ui::QtAudio; }
