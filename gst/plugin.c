// SPDX-License-Identifier: MIT
#include "gstvelvane.h"

#ifndef PACKAGE
#define PACKAGE "velvane"
#endif

// Gives GStreamer the descriptor through which it loads the plugin; the registration's result
// tells the loader whether initialisation succeeded.
static gboolean plugin_init(GstPlugin* plugin) { return gst_velvane_register(plugin); }

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, velvane,
                  "Planar YUV 4:2:0 to 4:2:2 conversion", plugin_init, VELVANE_VERSION_TEXT,
                  "MIT/X11", "velvane", "Velvane developers")
