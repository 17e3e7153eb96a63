#pragma once

#include "sigdata/active_sig.h"
#include "sigdata/config_file.h"
#include "sigdata/hooks.h"
#include "sigdata/io_error_text.h"
#include "sigdata/sig_database.h"
#include "sigdata/sig_edits.h"
#include "sigdata/sig_list.h"
#include "sigdata/state.h"
#include "sigdata/stop_report.h"
#include "sigdata/version.h"
