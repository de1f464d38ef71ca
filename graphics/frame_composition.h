#pragma once

namespace vornu {

struct Runtime;
struct ImageRecord;

// Composes the whole scene on the back buffer: the visible Images in drawing
// order (layer, then bottom edge, then number), then the visible message windows
// over them. `advance` lets animations and effects move on by one step;
// `present` shows the frame. Ends with a 1 ms sleep.
void ComposeFrame(Runtime& runtime, bool advance, bool present);

// Composes the Images alone, nothing advanced, into the screen image.
void CaptureScene(Runtime& runtime);

// The screen image plus the message windows (and the click-wait cursor when
// asked), presented: the cheap frame used while text is written out.
void RefreshFromScene(Runtime& runtime, bool with_cursor);

// The captured scene (the screen image's Bitmap) back on the back buffer, unkeyed.
void CopyScreenImageToBackBuffer(Runtime& runtime);

// The visible message windows 1 to M, in number order, over what is drawn.
void DrawMessageWindows(Runtime& runtime);

// One Image, with its animation step when advancing.
void DrawImage(Runtime& runtime, ImageRecord& image, bool advance);

// An Image or message-window record drawn plainly: clipped to the screen and to
// its clip rectangle, through its alpha mask when it has one.
void DrawRecordPlain(Runtime& runtime, const ImageRecord& record);

}  // namespace vornu
