# The cases of the heat map script's tests, a table read twice: by
# tests/CMakeLists.txt, which makes each case a test, heatmap.NAME, and by
# tests/heatmap_test.cmake, which runs the one it is given. Each case makes a
# sweep of its own, as each form below says, in a scratch folder, and runs
# tools/heatmap.gp there. A cell is named "s,t", by its IS value and its t.

# heatmap_drawing(NAME ABOVE BELOW NAMED): a table of values with ABOVE cells
# far above the rest and BELOW cells far below (each a list of cells, parted
# by blanks), and the messages of a run that named the NAMED cells, whose 0
# is no value; with no cell named, the script is given no messages. The key
# counts each kind of cell, word for word, and it has no entry for a kind
# that none is; exactly the cells beyond the colour range are marked.
#               case                                      above                  below         named
heatmap_drawing(marks_and_counts_one_cell_of_each_kind    "11,150"               "5,420"       "4,20")
heatmap_drawing(marks_and_counts_cells_of_each_kind       "11,150 5,55 13,500"   "5,420 2,5"   "4,20 7,100 2,500 13,5")
heatmap_drawing(marks_and_counts_nothing_where_none_is    ""                     ""            "")

# heatmap_range(NAME VALUES SAYS): a table of 598 ones, 598 twos and the four
# VALUES, drawn; the script's counts of the cells above and below the colour
# range, and the range, are SAYS. Its quartiles are 1 and 2, so its fences,
# three interquartile ranges beyond them, are -2 and 5: a value just inside
# each ends the range, and one just outside lies beyond it.
heatmap_range(ends_the_colour_range_within_its_fences "-2.01 -1.99 4.99 5.01" "1 above, 1 below, range -1.99 to 4.99")

# heatmap_quiet(NAME): a sweep whose messages file is empty, as limity leaves
# it when every cell had a value: drawn, and nothing said.
heatmap_quiet(draws_a_sweep_without_messages_saying_nothing)

# heatmap_refusal(NAME STATUS WORDS ARGUMENT...): the script, given the
# ARGUMENTs in the sweep's folder, ends with STATUS, says WORDS (a fixed
# string) and leaves the folder as it was, byte for byte: no picture is
# left, and no file that the arguments name is overwritten. Where it refuses
# the arguments (status 2), it shows its usage, which says how the picture's
# name is compared; it never says anything in gnuplot's own words. The
# folder holds a table, limity.dat, and its run's messages, messages.txt; a
# table too short, small.dat; limity.dat with its last number cut off,
# cut.dat, with a word in place of a number, worded.dat, and with a note
# after its first row, noted.dat; a table of zeros, zeros.dat, whose every
# cell every-cell.txt names; an empty file, empty.txt; texts, notes.png and
# one named -; a folder, runs, and one named with 250 quotes, which a row
# writes {250 quotes}. The script runs with the folder as its home, and
# with standard input from an empty file; a command named by an argument
# would, were it run, leave a file there, ran.
#               case                                               status  words                                        arguments
heatmap_refusal(refuses_a_missing_table                            1 "no-such.dat is not there"                         no-such.dat limity.png)
heatmap_refusal(refuses_a_folder_as_the_table                      1 "runs is no file that can be read"                 runs limity.png)
heatmap_refusal(refuses_a_table_not_of_limitys                     1 "small.dat is not a table of limity's"             small.dat limity.png)
heatmap_refusal(refuses_an_empty_table                             1 "empty.txt is not a table of limity's"             empty.txt limity.png)
heatmap_refusal(refuses_a_text_as_the_table                        1 "notes.png is not a table of limity's"             notes.png limity.png)
heatmap_refusal(refuses_a_table_cut_short                          1 "cut.dat is not a table of limity's"               cut.dat limity.png)
heatmap_refusal(refuses_a_table_with_a_word_for_a_number           1 "worded.dat is not a table of limity's"            worded.dat limity.png)
heatmap_refusal(refuses_a_table_with_a_note_after_a_row            1 "noted.dat is not a table of limity's"             noted.dat limity.png)
heatmap_refusal(refuses_a_table_with_no_value                      1 "zeros.dat has no value to draw"                   zeros.dat limity.png every-cell.txt)
heatmap_refusal(refuses_one_argument                               2 "usage: gnuplot -c heatmap.gp"                     limity.dat)
heatmap_refusal(refuses_four_arguments                             2 "usage: gnuplot -c heatmap.gp"                     limity.dat limity.png messages.txt fourth)
heatmap_refusal(refuses_the_picture_named_as_the_table             2 "limity.dat is named as the table"                 limity.dat limity.dat messages.txt)
heatmap_refusal(refuses_the_picture_named_as_the_table_with_dot    2 "./limity.dat is named as the table"               limity.dat ./limity.dat messages.txt)
heatmap_refusal(refuses_the_picture_named_as_the_messages          2 "messages.txt is named as the messages"            limity.dat messages.txt messages.txt)
heatmap_refusal(refuses_the_picture_named_as_the_messages_with_dot 2 "messages.txt is named as the messages"            limity.dat messages.txt ./messages.txt)
heatmap_refusal(refuses_the_table_given_as_the_messages            2 "limity.dat is named as the table: the messages"   limity.dat limity.png limity.dat)
heatmap_refusal(refuses_the_table_given_as_the_messages_with_dot   2 "./limity.dat is named as the table: the messages" limity.dat limity.png ./limity.dat)
heatmap_refusal(refuses_the_messages_given_as_the_picture          2 "messages.txt is there and is no PNG"              limity.dat messages.txt limity.png)
heatmap_refusal(refuses_a_picture_that_is_no_png                   2 "notes.png is there and is no PNG"                 limity.dat notes.png messages.txt)
heatmap_refusal(refuses_a_folder_as_the_picture                    2 "runs is there and is no PNG"                      limity.dat runs messages.txt)
heatmap_refusal(refuses_messages_that_are_not_there                2 "nosuch.txt is not there"                          limity.dat limity.png nosuch.txt)
heatmap_refusal(refuses_messages_that_are_a_folder                 2 "runs is no file that can be read"                 limity.dat limity.png runs)
# A name holding quotes, quoted whole for the shell asked what lies there:
heatmap_refusal(refuses_a_folder_of_quotes_as_the_table            1 "{250 quotes} is no file that can be read"         "{250 quotes}" limity.png)
heatmap_refusal(refuses_a_folder_of_quotes_as_the_picture          2 "{250 quotes} is there and is no PNG"              limity.dat "{250 quotes}" messages.txt)
heatmap_refusal(refuses_a_folder_of_quotes_as_the_messages         2 "{250 quotes} is no file that can be read"         limity.dat limity.png "{250 quotes}")
# Names that gnuplot reads its own way, as no file's, each kind refused as
# the table, the picture and the messages: one in the home folder, standard
# input or output, a command run, a datablock (the script's own), the
# points sampled, and the file read last:
heatmap_refusal(refuses_the_table_named_in_the_home_folder         2 "\"~/limity.dat\", given as the table"             "~/limity.dat" limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_in_the_home_folder       2 "\"~/limity.dat\", given as the picture"           limity.dat "~/limity.dat" messages.txt)
heatmap_refusal(refuses_the_messages_named_in_the_home_folder      2 "\"~/messages.txt\", given as the messages"        limity.dat limity.png "~/messages.txt")
heatmap_refusal(refuses_the_table_named_dash                       2 "\"-\", given as the table"                        - limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_dash                     2 "\"-\", given as the picture"                      limity.dat - messages.txt)
heatmap_refusal(refuses_the_messages_named_dash                    2 "\"-\", given as the messages"                     limity.dat limity.png -)
heatmap_refusal(refuses_the_table_named_as_a_pipe                  2 "\"|touch ran\", given as the table"               "|touch ran" limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_as_a_pipe                2 "\"|touch ran\", given as the picture"             limity.dat "|touch ran" messages.txt)
heatmap_refusal(refuses_the_messages_named_as_a_pipe               2 "\"|touch ran\", given as the messages"            limity.dat limity.png "|touch ran")
heatmap_refusal(refuses_the_table_named_as_a_command_read          2 "\"<touch ran\", given as the table"               "<touch ran" limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_as_a_command_read        2 "\"<touch ran\", given as the picture"             limity.dat "<touch ran" messages.txt)
heatmap_refusal(refuses_the_messages_named_as_a_command_read       2 "\"<touch ran\", given as the messages"            limity.dat limity.png "<touch ran")
heatmap_refusal(refuses_the_table_named_as_a_datablock             2 "\"$cells\", given as the table"                   "$cells" limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_as_a_datablock           2 "\"$cells\", given as the picture"                 limity.dat "$cells" messages.txt)
heatmap_refusal(refuses_the_messages_named_as_a_datablock          2 "\"$cells\", given as the messages"                limity.dat limity.png "$cells")
heatmap_refusal(refuses_the_table_named_plus                       2 "\"+\", given as the table"                        + limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_plus                     2 "\"+\", given as the picture"                      limity.dat + messages.txt)
heatmap_refusal(refuses_the_messages_named_plus                    2 "\"+\", given as the messages"                     limity.dat limity.png +)
heatmap_refusal(refuses_the_table_named_plus_plus                  2 "\"++\", given as the table"                       ++ limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_plus_plus                2 "\"++\", given as the picture"                     limity.dat ++ messages.txt)
heatmap_refusal(refuses_the_messages_named_plus_plus               2 "\"++\", given as the messages"                    limity.dat limity.png ++)
heatmap_refusal(refuses_the_table_named_empty                      2 "\"\", given as the table"                         "" limity.png messages.txt)
heatmap_refusal(refuses_the_picture_named_empty                    2 "\"\", given as the picture"                       limity.dat "" messages.txt)
heatmap_refusal(refuses_the_messages_named_empty                   2 "\"\", given as the messages"                      limity.dat limity.png "")
