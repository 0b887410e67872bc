// "a": the lesson's pictures recorded as the next numbered GIF file.  The
// kernel records; this says when and under which name.
#include "Simulation.h"

#include "kernel/KernGraf.h"

namespace Simulation {

// Starts recording to the next free numbered GIF file, or ends the
// recording and puts its file in place.
void ToggleRecording() {
  if (KernGraf::Recording()) {
    KernGraf::StopRecording();
    return;
  }
  // Another program in the folder may take a free number before this one
  // holds it: then the next.
  do {
    State.RecordingCounter = FreeRecordingNumber(State.RecordingCounter);
  } while (!KernGraf::StartRecording(PictureFileName(State.PictureBaseName, State.RecordingCounter, "gif")));
}

int FreeRecordingNumber(int after) {
  int count = after + 1;
  while (KernGraf::NameTaken(PictureFileName(State.PictureBaseName, count, "gif"))) ++count;
  return count;
}

}  // namespace Simulation
