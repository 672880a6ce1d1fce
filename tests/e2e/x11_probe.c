/* x11-probe: what the end-to-end test needs from the X server beyond xdotool: screenshots of
 * the game's window (as PNG, as counts of drawn detail, as hashes), waiting for conditions on
 * them, playing a run of moves with keys quickly enough for the level's clock, and the polite
 * close request a window manager sends. Built by the test with: cc x11_probe.c -lX11
 * -l:libXtst.so.6 (only the library of XTEST is needed, not its headers).
 *
 *   x11-probe shot WINDOW FILE.png           the window's content as an RGB PNG
 *   x11-probe detail WINDOW X Y W H          prints how many pixels of the rectangle differ
 *                                            clearly from a neighbour (edges of drawn things:
 *                                            zero for a plain area of any colour), and the
 *                                            rectangle's pixel count
 *   x11-probe settle WINDOW MIN_MS MAX_MS    waits at least MIN_MS, then until the picture has
 *                                            stayed the same for a while (the clock in the top
 *                                            right corner ignored); prints the time taken and
 *                                            a hash of that picture; exit 1 after MAX_MS
 *   x11-probe hash WINDOW [X Y W H]          prints a hash of the rectangle's pixels (default:
 *                                            the window without the clock corner)
 *   x11-probe wait WINDOW MAX_MS COND...     waits until every condition holds on one picture;
 *                                            a condition is X,Y,W,H>=N or X,Y,W,H<=N (detail
 *                                            pixels in the rectangle) or X,Y,W,H!=HASH or
 *                                            X,Y,W,H==HASH (as printed by hash); exit 1
 *                                            after MAX_MS, naming what
 *                                            failed
 *   x11-probe idle WINDOW MAX_MS X Y W H     waits for a frame of play in which nothing in the
 *                                            rectangle moved: two frames (told apart by the
 *                                            clock, which changes on every frame of play) with
 *                                            the same rectangle; prints the time taken; exit 1
 *                                            after MAX_MS
 *   x11-probe play WINDOW X Y W H MOVES      plays moves (u r d l, either case) with held keys,
 *                                            arrows and W A S D taking turns: each key held for
 *                                            100 ms, the next one as soon as a frame of play
 *                                            shows nothing moving in the rectangle (the level);
 *                                            a key that moved nothing is pressed again, up to
 *                                            three times; exit 1 when a move moved nothing
 *   x11-probe close WINDOW                   sends WM_DELETE_WINDOW, as a window manager does
 *                                            when the user closes the window
 *   x11-probe maps MAX_MS                    prints, one a line as it happens, the id of every
 *                                            top-level window mapped during MAX_MS (started
 *                                            before a program, it tells whether that program
 *                                            showed one window or several)
 *
 * WINDOW is an X window id in decimal or 0x hex. The display comes from DISPLAY.
 * Exit status: 0 done, 1 the condition did not happen, 2 usage or X errors. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* From libXtst (the XTEST extension, which xdotool uses too); declared here so that only the
 * library, not its headers, is needed. */
extern int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool isPress,
                             unsigned long delay);

/* A pixel is a detail when a channel differs by more than this from its right or lower
 * neighbour. */
enum { kDetailThreshold = 24 };
/* The clock text of a level, its top left corner at (window width - 128, 16), changes on
 * every frame of play. Settling ignores the whole corner; the idle wait reads the clock. */
enum { kClockWidth = 200, kClockHeight = 64 };
enum { kClockLeftFromRight = 140, kClockTop = 8, kClockBottom = 56 };
/* Settled: this many consecutive identical pictures, taken kSettlePollMs apart. */
enum { kSettleSamples = 4, kSettlePollMs = 40 };

static int xErrorSeen = 0;

static int usage(void);

static int onXError(Display* display, XErrorEvent* event) {
    char text[256];
    XGetErrorText(display, event->error_code, text, sizeof text);
    fprintf(stderr, "x11-probe: X error: %s\n", text);
    xErrorSeen = 1;
    return 0;
}

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static void sleepMs(int ms) {
    struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

/* One window picture as packed RGB. */
typedef struct {
    int width;
    int height;
    unsigned char* rgb;
} Picture;

static int maskShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1UL) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

static unsigned char channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    const unsigned long value = (pixel & mask) >> maskShift(mask);
    const unsigned long maximum = mask >> maskShift(mask);
    return (unsigned char)(value * 255UL / maximum);
}

/* A rectangle of the window (the whole window when w is 0), clipped to it. */
static int captureArea(Display* display, Window window, int x, int y, int w, int h, Picture* picture) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 0;
    if (w == 0) {
        x = 0;
        y = 0;
        w = attributes.width;
        h = attributes.height;
    }
    if (x < 0) { w += x; x = 0; }
    if (y < 0) { h += y; y = 0; }
    if (x + w > attributes.width) w = attributes.width - x;
    if (y + h > attributes.height) h = attributes.height - y;
    if (w <= 0 || h <= 0) return 0;
    XImage* image = XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    XSync(display, False);
    if (image == NULL || xErrorSeen) return 0;
    picture->width = w;
    picture->height = h;
    picture->rgb = malloc((size_t)picture->width * (size_t)picture->height * 3);
    if (picture->rgb == NULL) {
        XDestroyImage(image);
        return 0;
    }
    unsigned char* out = picture->rgb;
    const int direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                       image->red_mask == 0xFF0000UL && image->green_mask == 0xFF00UL &&
                       image->blue_mask == 0xFFUL;
    for (int py = 0; py < picture->height; ++py) {
        const unsigned char* row =
            (const unsigned char*)image->data + (size_t)py * (size_t)image->bytes_per_line;
        for (int px = 0; px < picture->width; ++px) {
            if (direct) { /* B G R x in memory */
                *out++ = row[4 * px + 2];
                *out++ = row[4 * px + 1];
                *out++ = row[4 * px];
                continue;
            }
            const unsigned long pixel = XGetPixel(image, px, py);
            *out++ = channel(pixel, image->red_mask);
            *out++ = channel(pixel, image->green_mask);
            *out++ = channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return 1;
}

static int capture(Display* display, Window window, Picture* picture) {
    return captureArea(display, window, 0, 0, 0, 0, picture);
}

/* --- PNG writing: stored (uncompressed) deflate blocks need neither zlib nor a library --- */

static uint32_t crcTable[256];

static void makeCrcTable(void) {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1U) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
}

static uint32_t crcUpdate(uint32_t crc, const unsigned char* data, size_t length) {
    for (size_t i = 0; i < length; ++i) crc = crcTable[(crc ^ data[i]) & 0xFFU] ^ (crc >> 8);
    return crc;
}

static void putBigEndian(unsigned char* out, uint32_t value) {
    out[0] = (unsigned char)(value >> 24);
    out[1] = (unsigned char)(value >> 16);
    out[2] = (unsigned char)(value >> 8);
    out[3] = (unsigned char)value;
}

static int writeChunk(FILE* file, const char* type, const unsigned char* data, size_t length) {
    unsigned char header[8];
    putBigEndian(header, (uint32_t)length);
    memcpy(header + 4, type, 4);
    uint32_t crc = crcUpdate(0xFFFFFFFFU, header + 4, 4);
    crc = crcUpdate(crc, data, length) ^ 0xFFFFFFFFU;
    unsigned char trailer[4];
    putBigEndian(trailer, crc);
    return fwrite(header, 1, 8, file) == 8 && (length == 0 || fwrite(data, 1, length, file) == length) &&
           fwrite(trailer, 1, 4, file) == 4;
}

static int writePng(const Picture* picture, const char* path) {
    const size_t rowBytes = (size_t)picture->width * 3 + 1;
    const size_t rawLength = rowBytes * (size_t)picture->height;
    unsigned char* raw = malloc(rawLength);
    if (raw == NULL) return 0;
    for (int y = 0; y < picture->height; ++y) {
        raw[rowBytes * (size_t)y] = 0; /* filter: none */
        memcpy(raw + rowBytes * (size_t)y + 1, picture->rgb + (size_t)y * (rowBytes - 1), rowBytes - 1);
    }
    const size_t blockCount = rawLength / 65535 + 1;
    const size_t zlibLength = 2 + rawLength + blockCount * 5 + 4;
    unsigned char* zlib = malloc(zlibLength);
    if (zlib == NULL) {
        free(raw);
        return 0;
    }
    size_t at = 0;
    zlib[at++] = 0x78;
    zlib[at++] = 0x01;
    uint32_t a = 1, b = 0;
    for (size_t done = 0; done < rawLength;) {
        const size_t length = rawLength - done > 65535 ? 65535 : rawLength - done;
        zlib[at++] = (unsigned char)(done + length == rawLength ? 1 : 0);
        zlib[at++] = (unsigned char)(length & 0xFF);
        zlib[at++] = (unsigned char)(length >> 8);
        zlib[at++] = (unsigned char)(~length & 0xFF);
        zlib[at++] = (unsigned char)((~length >> 8) & 0xFF);
        for (size_t i = 0; i < length; ++i) {
            const unsigned char byte = raw[done + i];
            zlib[at++] = byte;
            a = (a + byte) % 65521U;
            b = (b + a) % 65521U;
        }
        done += length;
    }
    putBigEndian(zlib + at, (b << 16) | a);
    at += 4;

    unsigned char header[13];
    putBigEndian(header, (uint32_t)picture->width);
    putBigEndian(header + 4, (uint32_t)picture->height);
    header[8] = 8;  /* bits per channel */
    header[9] = 2;  /* RGB */
    header[10] = 0; /* deflate */
    header[11] = 0; /* adaptive filtering */
    header[12] = 0; /* no interlace */
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    FILE* file = fopen(path, "wb");
    int ok = file != NULL;
    if (ok) {
        makeCrcTable();
        ok = fwrite(signature, 1, 8, file) == 8 && writeChunk(file, "IHDR", header, 13) &&
             writeChunk(file, "IDAT", zlib, at) && writeChunk(file, "IEND", NULL, 0);
        ok = (fclose(file) == 0) && ok;
    }
    free(zlib);
    free(raw);
    return ok;
}

/* --- commands --- */

static int differs(const unsigned char* a, const unsigned char* b) {
    for (int c = 0; c < 3; ++c) {
        if (abs((int)a[c] - (int)b[c]) > kDetailThreshold) return 1;
    }
    return 0;
}

static int isDetail(const Picture* picture, int x, int y) {
    const unsigned char* p = picture->rgb + ((size_t)y * (size_t)picture->width + (size_t)x) * 3;
    if (x + 1 < picture->width && differs(p, p + 3)) return 1;
    return y + 1 < picture->height && differs(p, p + (size_t)picture->width * 3);
}

/* Detail pixels of a rectangle (clipped to the picture); the rectangle's size in *total. */
static long detailPixels(const Picture* picture, int x0, int y0, int w, int h, long* total) {
    long count = 0;
    *total = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) continue;
            ++*total;
            if (isDetail(picture, x, y)) ++count;
        }
    }
    return count;
}

static unsigned long long regionHash(const Picture* picture, int x0, int y0, int w, int h) {
    unsigned long long hash = 1469598103934665603ULL;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) continue;
            const unsigned char* p = picture->rgb + ((size_t)y * (size_t)picture->width + (size_t)x) * 3;
            for (int c = 0; c < 3; ++c) hash = (hash ^ p[c]) * 1099511628211ULL;
        }
    }
    return hash;
}

static int commandDetail(Display* display, Window window, int x0, int y0, int w, int h) {
    Picture picture;
    if (!capture(display, window, &picture)) return 2;
    long total = 0;
    const long count = detailPixels(&picture, x0, y0, w, h, &total);
    free(picture.rgb);
    printf("%ld %ld\n", count, total);
    return 0;
}

/* FNV-1a over the compared part of the picture. */
static unsigned long long pictureHash(const Picture* picture) {
    const size_t rowBytes = (size_t)picture->width * 3;
    const int clockLeft = picture->width > kClockWidth ? picture->width - kClockWidth : 0;
    unsigned long long hash = 1469598103934665603ULL;
    for (int y = 0; y < picture->height; ++y) {
        const unsigned char* row = picture->rgb + (size_t)y * rowBytes;
        const size_t compared = y < kClockHeight ? (size_t)clockLeft * 3 : rowBytes;
        for (size_t i = 0; i < compared; ++i) hash = (hash ^ row[i]) * 1099511628211ULL;
    }
    return hash;
}

static int samePicture(const Picture* a, const Picture* b) {
    if (a->width != b->width || a->height != b->height) return 0;
    const size_t rowBytes = (size_t)a->width * 3;
    const int clockLeft = a->width > kClockWidth ? a->width - kClockWidth : 0;
    for (int y = 0; y < a->height; ++y) {
        const size_t offset = (size_t)y * rowBytes;
        const size_t compared = y < kClockHeight ? (size_t)clockLeft * 3 : rowBytes;
        if (memcmp(a->rgb + offset, b->rgb + offset, compared) != 0) return 0;
    }
    return 1;
}

static int commandHash(Display* display, Window window, int argc, char** argv) {
    Picture picture;
    if (!capture(display, window, &picture)) return 2;
    const unsigned long long hash =
        argc == 0 ? pictureHash(&picture)
                  : regionHash(&picture, atoi(argv[0]), atoi(argv[1]), atoi(argv[2]), atoi(argv[3]));
    free(picture.rgb);
    printf("%016llx\n", hash);
    return 0;
}

static int commandSettle(Display* display, Window window, int minMs, int maxMs) {
    const double start = nowMs();
    if (minMs > 0) sleepMs(minMs);
    Picture previous = {0, 0, NULL};
    int same = 0;
    while (nowMs() - start < (double)maxMs) {
        Picture current;
        if (!capture(display, window, &current)) {
            free(previous.rgb);
            return 2;
        }
        same = (previous.rgb != NULL && samePicture(&previous, &current)) ? same + 1 : 1;
        free(previous.rgb);
        previous = current;
        if (same >= kSettleSamples) {
            printf("%.0f %016llx\n", nowMs() - start, pictureHash(&previous));
            free(previous.rgb);
            return 0;
        }
        sleepMs(kSettlePollMs);
    }
    free(previous.rgb);
    return 1;
}

/* One condition of the wait command. */
typedef struct {
    int x, y, w, h;
    char op[3];
    unsigned long long value;
} Condition;

static int parseCondition(const char* text, Condition* condition) {
    char op[3] = {0};
    char valueText[32] = {0};
    if (sscanf(text, "%d,%d,%d,%d%2[<>=!]%31s", &condition->x, &condition->y, &condition->w,
               &condition->h, op, valueText) != 6) {
        return 0;
    }
    memcpy(condition->op, op, sizeof op);
    char* end = NULL;
    const int isHash = strcmp(op, "!=") == 0 || strcmp(op, "==") == 0;
    condition->value = strtoull(valueText, &end, isHash ? 16 : 10);
    return *end == '\0' && (isHash || strcmp(op, ">=") == 0 || strcmp(op, "<=") == 0);
}

/* Whether the condition holds; *seen gets the measured value. */
static int conditionHolds(const Picture* picture, const Condition* c, unsigned long long* seen) {
    if (strcmp(c->op, "!=") == 0 || strcmp(c->op, "==") == 0) {
        *seen = regionHash(picture, c->x, c->y, c->w, c->h);
        return c->op[0] == '!' ? *seen != c->value : *seen == c->value;
    }
    long total = 0;
    *seen = (unsigned long long)detailPixels(picture, c->x, c->y, c->w, c->h, &total);
    return c->op[0] == '>' ? *seen >= c->value : *seen <= c->value;
}

static int commandWait(Display* display, Window window, int maxMs, int count, char** texts) {
    Condition conditions[32];
    if (count < 1 || count > 32) return usage();
    for (int i = 0; i < count; ++i) {
        if (!parseCondition(texts[i], &conditions[i])) {
            fprintf(stderr, "x11-probe: bad condition %s\n", texts[i]);
            return 2;
        }
    }
    const double start = nowMs();
    unsigned long long seen[32] = {0};
    int failed = 0;
    do {
        Picture picture;
        if (!capture(display, window, &picture)) return 2;
        failed = -1;
        for (int i = 0; i < count && failed < 0; ++i) {
            if (!conditionHolds(&picture, &conditions[i], &seen[i])) failed = i;
        }
        free(picture.rgb);
        if (failed < 0) {
            printf("%.0f\n", nowMs() - start);
            return 0;
        }
        sleepMs(50);
    } while (nowMs() - start < (double)maxMs);
    if (strcmp(conditions[failed].op, "!=") == 0) {
        fprintf(stderr, "x11-probe: %s does not hold: the region still hashes to %016llx\n",
                texts[failed], seen[failed]);
    } else {
        fprintf(stderr, "x11-probe: %s does not hold: %llu detail pixels\n", texts[failed], seen[failed]);
    }
    return 1;
}

static unsigned long long areaHash(Display* display, Window window, int x, int y, int w, int h,
                                   int* ok) {
    Picture picture;
    if (!captureArea(display, window, x, y, w, h, &picture)) {
        *ok = 0;
        return 0;
    }
    const unsigned long long hash = regionHash(&picture, 0, 0, picture.width, picture.height);
    free(picture.rgb);
    return hash;
}

/* The clock changes on every frame of play, so a look at an area between two equal looks at
 * the clock shows one frame, named by the clock. Two frames with the same area: nothing in it
 * moved from one to the other. */
static int waitIdle(Display* display, Window window, int maxMs, int x, int y, int w, int h) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 2;
    const int clockX = attributes.width - kClockLeftFromRight;
    const int clockH = kClockBottom - kClockTop;
    const double start = nowMs();
    int haveFrame = 0;
    unsigned long long frameClock = 0, frameArea = 0;
    while (nowMs() - start < (double)maxMs) {
        int ok = 1;
        const unsigned long long clockBefore = areaHash(display, window, clockX, kClockTop, kClockLeftFromRight, clockH, &ok);
        const unsigned long long area = areaHash(display, window, x, y, w, h, &ok);
        const unsigned long long clockAfter = areaHash(display, window, clockX, kClockTop, kClockLeftFromRight, clockH, &ok);
        if (!ok) return 2;
        if (clockBefore == clockAfter) {
            if (haveFrame && clockAfter != frameClock && area == frameArea) return 0;
            haveFrame = 1;
            frameClock = clockAfter;
            frameArea = area;
        }
        sleepMs(2);
    }
    return 1;
}

static int commandIdle(Display* display, Window window, int maxMs, int x, int y, int w, int h) {
    const double start = nowMs();
    const int status = waitIdle(display, window, maxMs, x, y, w, h);
    if (status == 0) printf("%.0f\n", nowMs() - start);
    return status;
}

/* The rectangle's hash once it has stood still for 300 ms (for when the clock stands). */
static unsigned long long stillArea(Display* display, Window window, int x, int y, int w, int h,
                                   int maxMs, int* ok) {
    const double start = nowMs();
    unsigned long long last = areaHash(display, window, x, y, w, h, ok);
    double since = nowMs();
    while (*ok && nowMs() - start < (double)maxMs) {
        sleepMs(20);
        const unsigned long long now = areaHash(display, window, x, y, w, h, ok);
        if (now != last) {
            last = now;
            since = nowMs();
        } else if (nowMs() - since >= 300.0) {
            break;
        }
    }
    return last;
}

static int commandPlay(Display* display, Window window, int x, int y, int w, int h, const char* moves) {
    static const KeySym arrows[4] = {XK_Up, XK_Right, XK_Down, XK_Left};
    static const KeySym letters[4] = {XK_w, XK_d, XK_s, XK_a};
    int ok = 1;
    unsigned long long before = stillArea(display, window, x, y, w, h, 10000, &ok);
    for (size_t i = 0; moves[i] != '\0' && ok; ++i) {
        const char* found = strchr("urdl", moves[i] | 0x20);
        if (found == NULL) {
            fprintf(stderr, "x11-probe: move '%c' is not one of u r d l\n", moves[i]);
            return 2;
        }
        const int direction = (int)(found - "urdl");
        const KeySym keysym = i % 2 == 0 ? arrows[direction] : letters[direction];
        const KeyCode keycode = XKeysymToKeycode(display, keysym);
        if (keycode == 0) return 2;
        int tries = 0;
        unsigned long long after = before;
        const double start = nowMs();
        while (after == before && tries < 3) {
            ++tries;
            XTestFakeKeyEvent(display, keycode, True, CurrentTime);
            XFlush(display);
            sleepMs(100);
            XTestFakeKeyEvent(display, keycode, False, CurrentTime);
            XFlush(display);
            /* A frame without movement ends the step; when the clock stands (an overlay, or
             * the step was not taken and the clock has not started) wait for a still picture. */
            const int idle = waitIdle(display, window, 2000, x, y, w, h);
            if (idle == 2) return 2;
            after = idle == 0 ? areaHash(display, window, x, y, w, h, &ok)
                              : stillArea(display, window, x, y, w, h, 15000, &ok);
            if (!ok) return 2;
        }
        printf("move %zu %s: %.0f ms%s\n", i + 1, XKeysymToString(keysym), nowMs() - start,
               tries > 1 ? " (pressed again)" : "");
        fflush(stdout);
        if (after == before) {
            fprintf(stderr, "x11-probe: move %zu (%s) moved nothing\n", i + 1, XKeysymToString(keysym));
            return 1;
        }
        before = after;
    }
    return ok ? 0 : 2;
}

static int commandClose(Display* display, Window window) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return xErrorSeen ? 2 : 0;
}

static int commandMaps(Display* display, int maxMs) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    printf("listening\n");
    fflush(stdout);
    const double end = nowMs() + maxMs;
    while (nowMs() < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
                printf("0x%lx\n", (unsigned long)event.xmap.window);
                fflush(stdout);
            }
        }
        sleepMs(5);
    }
    return xErrorSeen ? 2 : 0;
}

static int usage(void) {
    fprintf(stderr,
            "usage: x11-probe shot WINDOW FILE.png\n"
            "       x11-probe detail WINDOW X Y W H\n"
            "       x11-probe settle WINDOW MIN_MS MAX_MS\n"
            "       x11-probe hash WINDOW [X Y W H]\n"
            "       x11-probe wait WINDOW MAX_MS COND...\n"
            "       x11-probe idle WINDOW MAX_MS X Y W H\n"
            "       x11-probe play WINDOW X Y W H MOVES\n"
            "       x11-probe close WINDOW\n"
            "       x11-probe maps MAX_MS\n");
    return 2;
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const char* command = argv[1];
    if (strcmp(command, "maps") == 0) {
        Display* display = argc == 3 ? XOpenDisplay(NULL) : NULL;
        if (display == NULL) return usage();
        XSetErrorHandler(onXError);
        const int status = commandMaps(display, atoi(argv[2]));
        XCloseDisplay(display);
        return status;
    }
    char* end = NULL;
    const Window window = (Window)strtoul(argv[2], &end, 0);
    if (end == argv[2] || *end != '\0' || window == 0) return usage();
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x11-probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(onXError);
    int status = 2;
    if (strcmp(command, "shot") == 0 && argc == 4) {
        Picture picture;
        if (capture(display, window, &picture)) {
            status = writePng(&picture, argv[3]) ? 0 : 2;
            free(picture.rgb);
        }
    } else if (strcmp(command, "detail") == 0 && argc == 7) {
        status = commandDetail(display, window, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
    } else if (strcmp(command, "settle") == 0 && argc == 5) {
        status = commandSettle(display, window, atoi(argv[3]), atoi(argv[4]));
    } else if (strcmp(command, "hash") == 0 && (argc == 3 || argc == 7)) {
        status = commandHash(display, window, argc - 3, argv + 3);
    } else if (strcmp(command, "wait") == 0 && argc >= 5) {
        status = commandWait(display, window, atoi(argv[3]), argc - 4, argv + 4);
    } else if (strcmp(command, "idle") == 0 && argc == 8) {
        status = commandIdle(display, window, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]),
                             atoi(argv[6]), atoi(argv[7]));
    } else if (strcmp(command, "play") == 0 && argc == 8) {
        status = commandPlay(display, window, atoi(argv[3]), atoi(argv[4]), atoi(argv[5]),
                             atoi(argv[6]), argv[7]);
    } else if (strcmp(command, "close") == 0 && argc == 3) {
        status = commandClose(display, window);
    } else {
        status = usage();
    }
    XCloseDisplay(display);
    return status;
}
