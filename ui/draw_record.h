// The one way the game draws to the window, and the record of it that lets a frame that
// changes nothing skip drawing and presenting.
//
// Every drawing call of the game (a texture copied, a texture copied turned, one or many
// rectangles filled) goes through the functions below. Outside a frame they draw at once.
// During a frame they append a plain record to a list instead; at the frame's end the list is
// compared with the list of the last frame that was presented: when both are the same and the
// window lost nothing (neither exposed nor resized), the window already shows this very
// picture, and nothing is drawn or presented. Otherwise the list is drawn, operation by
// operation, through the same calls that draw at once outside a frame.
//
// A frame that is drawn and begins with the same operations as the last one drawn (a level
// whose only change is its clock) draws those operations once into a texture of the window's
// size and copies it on the following frames, drawing only the rest over it: the same list,
// through the same calls, with the same pixels (blending into the texture may round a channel
// by 1 otherwise than blending into the window). Where the window keeps its picture between
// presents (SDL's software renderer), such a frame copies back and draws over only the part
// where the last frame's later operations or its own fall, and presents only that part.
//
// With the interface scale above 1, SDL's software renderer draws a frame's operations before
// its first text at 1x into a texture of the layout's size and magnifies that in one copy (the
// 1x picture, pixel for pixel); the texts and what follows them are drawn magnified one by one.
// Those first operations are kept in the window-sized texture whole or not at all.
//
// A record holds all that decides the pixels of its operation: the texture and its blend mode,
// colour and alpha modulation at the time of the call, the rectangles, the angle, the fill
// colour and blend mode. A texture's pixels are fixed once it has been drawn; a texture
// destroyed (and perhaps another made at its address) is announced through destroyTexture,
// after which the next frame is drawn in any case.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

// Copies a texture (or the `source` part of it; nullptr for all of it) to `target`.
void drawCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target);
// The same turned clockwise by `angle` degrees about the target's centre.
void drawCopyTurned(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                    double angle);
// Fills rectangles with a colour and blend mode; the renderer's draw colour and blend mode are
// as before afterwards.
void drawFill(SDL_Renderer* renderer, SDL_Color colour, SDL_BlendMode mode, const SDL_Rect& rect);
void drawFills(SDL_Renderer* renderer, SDL_Color colour, SDL_BlendMode mode, const SDL_Rect* rects, int count);
// A frame `width` pixels wide along the inside of `box`, opaque.
void drawOutline(SDL_Renderer* renderer, SDL_Color colour, const SDL_Rect& box, int width);

// Every drawing from now on is magnified `scale` times about the window's top-left corner
// (whole scales: pixels stay square and sharp), until the scale is set back to 1.
void setDrawScale(int32_t scale);

// The interface scale: window pixels per unit of the layout (1, 2, 3 ...). Every drawing is
// magnified by it on top of the draw scale, so the screens lay out and draw in the units of a
// 1280 by 720 window whatever the window's size; only drawCopyAtPixels is not magnified.
void setInterfaceScale(int32_t scale);
int32_t interfaceScale();
// A copy whose target is in window pixels (the layout's units times the interface scale): for
// texts rendered at the interface's size, whose pixels must not be magnified again.
void drawCopyAtPixels(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& target);
// The window rectangles of the copies drawn at window pixels (the texts) by the last frame
// drawn; for tests that compare pictures apart from their texts.
std::vector<SDL_Rect> pixelCopiesOfLastFrame();

// Destroys a texture the game made, so that no recorded frame is taken for unchanged because
// a new texture came to stand at the same address. During a frame the texture lives on until
// the frame has been drawn, since the frame's records may still name it.
void destroyTexture(SDL_Texture* texture);

// The frame: from beginFrameDrawing on, drawing is recorded; finishFrameDrawing ends the
// recording and, when the picture differs from the one presented last, or `windowDisturbed`
// (the window was exposed or resized, so it may no longer show that picture), or nothing has
// been presented yet, clears the window and draws the list. Returns true when it drew: the
// caller then presents.
void beginFrameDrawing();
bool finishFrameDrawing(SDL_Renderer* renderer, bool windowDisturbed);

// Presents the frame finishFrameDrawing drew. Where the renderer draws straight into the
// window's picture (SDL's software renderer), a frame that redrew only a part of the window
// sends only that part to the display; otherwise the whole window is presented.
void presentFrame(SDL_Renderer* renderer);
// The part of the window the last frame drew and presented alone; empty when it drew the
// whole window (or nothing). For tests and the benchmark.
SDL_Rect lastChangedArea();

// With true, every frame is drawn whole and presented whether it changed or not: the reference
// for tests, and the benchmark that measures what drawing costs.
void drawEveryFrame(bool always);

// How many operations the last frame drew, into the window or into the kept texture; 0 for a
// frame skipped. For tests and the benchmark.
int operationsDrawnLastFrame();

// Forgets the presented picture, so that the next frame is drawn in any case (for a new
// renderer, or a test that drew into the window outside a frame).
void forgetPresentedFrame();
