/* kwin_keys: types into KWin through its fake-input protocol
 * (org_kde_kwin_fake_input), on the Wayland display that WAYLAND_DISPLAY
 * names. Reads one command a line from its standard input:
 *
 *     press CODE | release CODE | tap CODE...   (Linux evdev key codes)
 *
 * and answers each with "ok" on its standard output once KWin has taken it
 * (a round trip after the requests); "ready" first, once bound. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

/* kMaxKeys bounds the codes read from one command, so main's codes array cannot overrun. */
enum { kKeyReleased = 0, kKeyPressed = 1, kMaxKeys = 8 };

/* Set by on_global while main waits in its first round trip; still NULL afterwards when no global
   matched by name and version. */
static struct org_kde_kwin_fake_input* fake_input;

static void on_global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version) {
    (void)data;
    /* A bind may not ask for a higher version than the one advertised, so an older global is
       passed over and main reports it. */
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    }
}

/* Does nothing, but the listener needs a handler here, since libwayland calls through this slot
   when a global is withdrawn. */
static void on_global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {on_global, on_global_remove};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "kwin_keys: cannot connect to the Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* The registry's events are dispatched inside this call, so the listener must be added before
       it and fake_input read only after it. */
    wl_display_roundtrip(display);
    if (fake_input == NULL) {
        fprintf(stderr, "kwin_keys: the compositor offers no org_kde_kwin_fake_input of version 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "rizidi tests", "types the game's keys");
    if (wl_display_roundtrip(display) < 0) return 1;
    printf("ready\n");
    /* Standard output to a pipe is block-buffered; without the flush a caller waiting for this
       line would hang. */
    fflush(stdout);
    char line[256];
    while (fgets(line, sizeof line, stdin) != NULL) {
        char* word = strtok(line, " \t\n");
        /* A blank line is skipped without an "ok", so a caller must not wait for one. */
        if (word == NULL) continue;
        unsigned codes[kMaxKeys];
        int count = 0;
        for (char* code = strtok(NULL, " \t\n"); code != NULL && count < kMaxKeys; code = strtok(NULL, " \t\n")) {
            /* Base 0 takes decimal, 0x hexadecimal and leading-zero octal: 30, 0x1e and 036 all
               give 30. */
            codes[count++] = (unsigned)strtoul(code, NULL, 0);
        }
        if (count == 0) {
            fprintf(stderr, "kwin_keys: '%s' names no key\n", word);
            return 2;
        }
        if (strcmp(word, "press") == 0) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, codes[0], kKeyPressed);
        } else if (strcmp(word, "release") == 0) {
            org_kde_kwin_fake_input_keyboard_key(fake_input, codes[0], kKeyReleased);
        } else if (strcmp(word, "tap") == 0) {
            for (int i = 0; i < count; ++i) org_kde_kwin_fake_input_keyboard_key(fake_input, codes[i], kKeyPressed);
            /* Releases run backwards so that the first key stays held around the others: "tap 29
               46" sends 29 down, 46 down, 46 up, 29 up. */
            for (int i = count - 1; i >= 0; --i)
                org_kde_kwin_fake_input_keyboard_key(fake_input, codes[i], kKeyReleased);
        } else {
            fprintf(stderr, "kwin_keys: unknown command '%s'\n", word);
            return 2;
        }
        /* The key requests are only queued until this call flushes them and waits for the
           compositor's reply. */
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "kwin_keys: the compositor went away\n");
            return 1;
        }
        printf("ok\n");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return 0;
}
