#pragma once
// Resource numbers of the setup property sheet and its pages.
