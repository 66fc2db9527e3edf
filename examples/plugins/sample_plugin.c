/*
 * A sample Trelvik plug-in in plain C.
 *
 * It adds the command "&Programmstarts anzeigen" to the "PlugIns..." menu,
 * counts how often Trelvik was started in a section of its own in the
 * program's settings file HTML.INI (whose path every window call brings
 * along), and fills its row of the installed plug-ins dialog.
 *
 * A plain C library has no window toolkit of its own, so the messages of
 * the menu command and of the About cell go to the desktop's notification
 * service (notify-send, where installed) and to standard error.
 *
 * Build it with the project (target trelvik_sample_plugin) or alone:
 *   cc -shared -fPIC -fvisibility=hidden -I include \
 *      examples/plugins/sample_plugin.c -o PLUGIN01.so
 * and copy PLUGIN01.so into the directory you start Trelvik from.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include "trelvik/plugin.h"

extern char** environ;

/* Our own section in HTML.INI; the program's settings live in
 * "Einstellungen", which we never touch. */
#define SECTION "Beispiel-PlugIn"
#define KEY "Programmstarts"

static char host_name[64] = "?";
static char host_version[32] = "?";
static long start_count = 0;

/* ---- a small profile-file reader and writer -------------------------------
 * Section and key names are compared without regard to case; writing a key
 * keeps every other line of the file as it was. */

/* Reads the whole file; returns NULL (and *size 0) when it does not exist. */
static char* read_file(const char* path, size_t* size) {
  FILE* file = fopen(path, "rb");
  char* data;
  long length;
  *size = 0;
  if (file == NULL) return NULL;
  if (fseek(file, 0, SEEK_END) != 0 || (length = ftell(file)) < 0 ||
      fseek(file, 0, SEEK_SET) != 0) {
    fclose(file);
    return NULL;
  }
  data = malloc((size_t)length + 1);
  if (data != NULL && fread(data, 1, (size_t)length, file) == (size_t)length) {
    data[length] = '\0';
    *size = (size_t)length;
  } else {
    free(data);
    data = NULL;
  }
  fclose(file);
  return data;
}

/* Skips blanks and tabs. */
static const char* skip_blanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p;
}

/* True when the line [p, end) is the header of `section`. */
static int is_section_line(const char* p, const char* end, const char* section) {
  size_t length = strlen(section);
  p = skip_blanks(p, end);
  return p < end && *p == '[' && (size_t)(end - p) > length + 1 &&
         strncasecmp(p + 1, section, length) == 0 && p[length + 1] == ']';
}

/* If the line [p, end) sets `key`, returns where its value starts. */
static const char* key_value(const char* p, const char* end, const char* key) {
  size_t length = strlen(key);
  p = skip_blanks(p, end);
  if ((size_t)(end - p) < length || strncasecmp(p, key, length) != 0) return NULL;
  p = skip_blanks(p + length, end);
  return p < end && *p == '=' ? p + 1 : NULL;
}

/* Finds `key` in `section`: the offsets of its line, or where a new line
 * for it belongs (after the section's last line; -1 without the section). */
struct ini_place {
  long line_start, line_end; /* the key's line, -1 when missing */
  long insert_at;            /* end of the section, -1 when missing */
  long value;
};

static struct ini_place find_key(const char* data, size_t size, const char* section,
                                 const char* key) {
  struct ini_place place = {-1, -1, -1, 0};
  const char* p = data;
  const char* end = data + size;
  int in_section = 0;
  while (p < end) {
    const char* line_end = memchr(p, '\n', (size_t)(end - p));
    const char* next = line_end ? line_end + 1 : end;
    const char* content_end = line_end ? line_end : end;
    const char* value;
    if (content_end > p && content_end[-1] == '\r') --content_end;
    if (skip_blanks(p, content_end) < content_end && *skip_blanks(p, content_end) == '[') {
      in_section = is_section_line(p, content_end, section);
      if (in_section) place.insert_at = next - data;
    } else if (in_section) {
      if (skip_blanks(p, content_end) < content_end) place.insert_at = next - data;
      value = key_value(p, content_end, key);
      if (value != NULL && place.line_start < 0) {
        place.line_start = p - data;
        place.line_end = content_end - data;
        place.value = strtol(value, NULL, 10);
      }
    }
    p = next;
  }
  return place;
}

static long ini_read_long(const char* path, const char* section, const char* key, long fallback) {
  size_t size;
  char* data = read_file(path, &size);
  struct ini_place place;
  if (data == NULL) return fallback;
  place = find_key(data, size, section, key);
  free(data);
  return place.line_start >= 0 ? place.value : fallback;
}

/* Writes key=value, replacing the file safely: a temporary file beside it,
 * renamed over it. Returns 0 on success. */
static int ini_write_long(const char* path, const char* section, const char* key, long value) {
  size_t size;
  char* data = read_file(path, &size);
  const char* eol = data != NULL && strstr(data, "\r\n") != NULL ? "\r\n" : "\n";
  struct ini_place place = find_key(data ? data : "", size, section, key);
  char temp[4096];
  FILE* out;
  int failed;
  if (snprintf(temp, sizeof temp, "%s.XXXXXX", path) >= (int)sizeof temp) {
    free(data);
    return -1;
  }
  {
    int fd = mkstemp(temp);
    if (fd < 0 || (out = fdopen(fd, "wb")) == NULL) {
      if (fd >= 0) close(fd);
      free(data);
      return -1;
    }
  }
  if (place.line_start >= 0) {
    fwrite(data, 1, (size_t)place.line_start, out);
    fprintf(out, "%s=%ld", key, value);
    fwrite(data + place.line_end, 1, size - (size_t)place.line_end, out);
  } else if (place.insert_at >= 0) {
    fwrite(data, 1, (size_t)place.insert_at, out);
    if (place.insert_at > 0 && data[place.insert_at - 1] != '\n') fputs(eol, out);
    fprintf(out, "%s=%ld%s", key, value, eol);
    fwrite(data + place.insert_at, 1, size - (size_t)place.insert_at, out);
  } else {
    if (size > 0) {
      fwrite(data, 1, size, out);
      if (data[size - 1] != '\n') fputs(eol, out);
    }
    fprintf(out, "[%s]%s%s=%ld%s", section, eol, key, value, eol);
  }
  failed = ferror(out);
  failed |= fclose(out);
  free(data);
  if (failed || rename(temp, path) != 0) {
    unlink(temp);
    return -1;
  }
  return 0;
}

/* ---- telling the user ---------------------------------------------------- */

static void tell(const char* title, const char* text) {
  char* argv[] = {"notify-send", (char*)title, (char*)text, NULL};
  pid_t child;
  fprintf(stderr, "%s: %s\n", title, text);
  if (posix_spawnp(&child, "notify-send", NULL, NULL, argv, environ) == 0) {
    waitpid(child, NULL, 0);
  }
}

/* ---- the entry points ---------------------------------------------------- */

TRELVIK_PLUGIN_EXPORT void _InformProgrammName(char* name) {
  snprintf(host_name, sizeof host_name, "%s", name);
}

TRELVIK_PLUGIN_EXPORT void _InformProgrammVersion(char* version) {
  snprintf(host_version, sizeof host_version, "%s", version);
}

TRELVIK_PLUGIN_EXPORT int32_t _GetDLLMenu(char* caption, char* hint) {
  snprintf(caption, TRELVIK_MENU_BUFFER_SIZE, "&Programmstarts anzeigen");
  snprintf(hint, TRELVIK_MENU_BUFFER_SIZE, "Zeigt, wie oft %s gestartet wurde", host_name);
  return 0;
}

TRELVIK_PLUGIN_EXPORT void _DoCreate(void* main_window, int32_t reserved, char* ini_path) {
  (void)main_window;
  (void)reserved;
  start_count = ini_read_long(ini_path, SECTION, KEY, 0) + 1;
  ini_write_long(ini_path, SECTION, KEY, start_count);
}

TRELVIK_PLUGIN_EXPORT void _DoMenuClick(void* main_window, char* ini_path) {
  char text[200];
  (void)main_window;
  (void)ini_path;
  snprintf(text, sizeof text, "%s %s wurde bisher %ld-mal gestartet.", host_name, host_version,
           start_count);
  tell("Programmstarts", text);
}

TRELVIK_PLUGIN_EXPORT void _DoIdentName(char* buffer) {
  snprintf(buffer, TRELVIK_INFO_BUFFER_SIZE, "Beispiel-PlugIn");
}
TRELVIK_PLUGIN_EXPORT void _DoIdentVersion(char* buffer) {
  snprintf(buffer, TRELVIK_INFO_BUFFER_SIZE, "1.0");
}
TRELVIK_PLUGIN_EXPORT void _DoDesignedFor(char* buffer) {
  snprintf(buffer, TRELVIK_INFO_BUFFER_SIZE, "Trelvik 2.11");
}
TRELVIK_PLUGIN_EXPORT void _DoLicence(char* buffer) {
  snprintf(buffer, TRELVIK_INFO_BUFFER_SIZE, "Public Domain");
}

TRELVIK_PLUGIN_EXPORT void _DoShowAbout(char* ini_path) {
  char text[5000];
  snprintf(text, sizeof text, "Beispiel-PlugIn 1.0: zählt die Programmstarts in %s.", ini_path);
  tell("Über das Beispiel-PlugIn", text);
}
