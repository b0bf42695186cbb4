<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AboutBox</name>
    <message>
        <source>, opens in your browser</source>
        <translation>, abre no seu navegador</translation>
    </message>
    <message>
        <source>About Orvanel</source>
        <translation>Sobre o Orvanel</translation>
    </message>
    <message>
        <source>Made with %1</source>
        <translation>Feito com %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Orvanel icon</source>
        <translation>Ícone do Orvanel</translation>
    </message>
    <message>
        <source>Your settings are kept in %1.</source>
        <translation>Suas configurações ficam em %1.</translation>
    </message>
</context>
<context>
    <name>AccentSwatch</name>
    <message>
        <source>Accent %1</source>
        <translation>Destaque %1</translation>
    </message>
</context>
<context>
    <name>AddFavoriteDialog</name>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>Adicionar aos Favoritos</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Favorite name</source>
        <translation>Nome do favorito</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>Colocar em</translation>
    </message>
</context>
<context>
    <name>AdminBanner</name>
    <message>
        <source>Back to normal now</source>
        <translation>Voltar ao normal agora</translation>
    </message>
    <message>
        <source>Running as administrator</source>
        <translation>Executando como administrador</translation>
    </message>
</context>
<context>
    <name>AliasesPanel</name>
    <message>
        <source>Folder aliases</source>
        <translation>Apelidos de pastas</translation>
    </message>
    <message>
        <source>Type /name in a display or the path field to go to its folder. A drive&apos;s volume label works too, such as /Backup.</source>
        <translation>Digite /nome em uma exibição ou no campo do caminho para ir à pasta dele. O rótulo de uma unidade também funciona, como /Backup.</translation>
    </message>
    <message>
        <source>No aliases of your own yet.</source>
        <translation>Nenhum apelido seu ainda.</translation>
    </message>
    <message>
        <source>Your aliases</source>
        <translation>Seus apelidos</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Remove /%1</source>
        <translation>Remover /%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
</context>
<context>
    <name>AppChooser</name>
    <message>
        <source>Search the apps</source>
        <translation>Pesquisar os apps</translation>
    </message>
    <message>
        <source>No app matches.</source>
        <translation>Nenhum app corresponde.</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>ArchiveDialog</name>
    <message>
        <source>Add to an archive</source>
        <translation>Adicionar a um arquivo compactado</translation>
    </message>
    <message>
        <source>Archive name</source>
        <translation>Nome do arquivo compactado</translation>
    </message>
    <message>
        <source>Put it in</source>
        <translation>Colocar em</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Kind of archive</source>
        <translation>Tipo de arquivo compactado</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compactação</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Senha</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhuma</translation>
    </message>
    <message>
        <source>Only zip and 7z archives can have one</source>
        <translation>Só arquivos zip e 7z podem ter uma</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
</context>
<context>
    <name>AttributesDialog</name>
    <message>
        <source>A filled box sets it, an empty one clears it, a dash leaves each item as it is.</source>
        <translation>Uma caixa preenchida ativa, uma vazia remove e um traço deixa cada item como está.</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>Também tudo dentro das pastas</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Criado</translation>
    </message>
    <message>
        <source>Dates, as 2026-11-01 14:30 (leave empty to keep them)</source>
        <translation>Datas, como 2026-11-01 14:30 (deixe vazio para mantê-las)</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Agora</translation>
    </message>
</context>
<context>
    <name>CheckBox</name>
    <message>
        <location filename="../qml/primitives/CheckBox.qml" line="16"/>
        <source>mixed</source>
        <translation>misto</translation>
    </message>
</context>
<context>
    <name>CommandPalette</name>
    <message>
        <source>Find a command, setting, folder or tab</source>
        <translation>Encontrar um comando, configuração, pasta ou aba</translation>
    </message>
    <message>
        <source>Find anything</source>
        <translation>Encontrar qualquer coisa</translation>
    </message>
</context>
<context>
    <name>ConvertPicturesDialog</name>
    <message>
        <source>1 to 100; 85 to 95 keeps photos looking the same</source>
        <translation>1 a 100; de 85 a 95 as fotos continuam com a mesma cara</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>Como está</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>Convert pictures</source>
        <translation>Converter imagens</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Caber em</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Make them</source>
        <translation>Transformar em</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Colocar em</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualidade</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>pixels; leave empty to keep the size</source>
        <translation>pixels; deixe vazio para manter o tamanho</translation>
    </message>
</context>
<context>
    <name>CopyOptionsDialog</name>
    <message>
        <source>*.jpg; *.png (empty: every file)</source>
        <translation>*.jpg; *.png (vazio: todos os arquivos)</translation>
    </message>
    <message>
        <source>Also carry over</source>
        <translation>Levar também</translation>
    </message>
    <message>
        <source>Alternate data streams (such as where a download came from)</source>
        <translation>Fluxos de dados alternativos (como a origem de um download)</translation>
    </message>
    <message>
        <source>Attributes (read-only, hidden...)</source>
        <translation>Atributos (somente leitura, oculto...)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Copy options</source>
        <translation>Opções de cópia</translation>
    </message>
    <message>
        <source>Only files named</source>
        <translation>Apenas arquivos chamados</translation>
    </message>
    <message>
        <source>Permissions (who may open or change it)</source>
        <translation>Permissões (quem pode abrir ou alterar)</translation>
    </message>
    <message>
        <source>The date each item was created</source>
        <translation>A data de criação de cada item</translation>
    </message>
    <message>
        <source>When an item is already there</source>
        <translation>Quando um item já está lá</translation>
    </message>
</context>
<context>
    <name>CopyOptionsState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="37"/>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
</context>
<context>
    <name>CustomizeDialog</name>
    <message>
        <source>  The toolbars above can be changed while this is open.</source>
        <translation>  As barras de ferramentas acima podem ser alteradas enquanto isto está aberto.</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personalizar</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>File types</source>
        <translation>Tipos de arquivo</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>Teclas de atalho</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>Aparência</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Barras de ferramentas</translation>
    </message>
</context>
<context>
    <name>DetailEditorHost</name>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="77"/>
        <source>Revert</source>
        <translation>Reverter</translation>
    </message>
    <message>
        <location filename="../qml/viewer/DetailEditorHost.qml" line="84"/>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
</context>
<context>
    <name>DetailRowView</name>
    <message>
        <location filename="../qml/viewer/DetailRowView.qml" line="43"/>
        <location filename="../qml/viewer/DetailRowView.qml" line="67"/>
        <source>Several values</source>
        <translation>Vários valores</translation>
    </message>
</context>
<context>
    <name>DisplaySplitter</name>
    <message>
        <location filename="../qml/window/DisplaySplitter.qml" line="23"/>
        <source>Splitter between the displays</source>
        <translation>Divisor entre os painéis</translation>
    </message>
</context>
<context>
    <name>DrivesBar</name>
    <message>
        <source>Quick access</source>
        <translation>Acesso rápido</translation>
    </message>
</context>
<context>
    <name>DuplicatesPanel</name>
    <message>
        <source>In</source>
        <translation>Em</translation>
    </message>
    <message>
        <source>Look for duplicates in</source>
        <translation>Procurar duplicatas em</translation>
    </message>
    <message>
        <source>Folders to compare, with ; between them</source>
        <translation>Pastas a comparar, com ; entre elas</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Esta pasta</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Procurar na pasta em que você está</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Adicionar o outro painel</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Procurar também na pasta do outro painel</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Comparar por</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>Subpastas também</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Names to leave out, such as .git; node_modules</source>
        <translation>Nomes a ignorar, como .git; node_modules</translation>
    </message>
    <message>
        <source>Select copies</source>
        <translation>Selecionar cópias</translation>
    </message>
    <message>
        <source>Select every copy but one in each set, by a rule</source>
        <translation>Selecionar todas as cópias menos uma de cada conjunto, por uma regra</translation>
    </message>
    <message>
        <source>Delete selected…</source>
        <translation>Excluir selecionadas…</translation>
    </message>
    <message>
        <source>Send the selected copies to the Recycle Bin</source>
        <translation>Enviar as cópias selecionadas para a Lixeira</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Find duplicates</source>
        <translation>Localizar duplicatas</translation>
    </message>
</context>
<context>
    <name>FavoritesBar</name>
    <message>
        <source>Favorites bar</source>
        <translation>Barra de favoritos</translation>
    </message>
</context>
<context>
    <name>FavoritesHint</name>
    <message>
        <source>Favorites go here. Press Ctrl+D to add the current folder.</source>
        <translation>Os favoritos ficam aqui. Pressione Ctrl+D para adicionar a pasta atual.</translation>
    </message>
</context>
<context>
    <name>FavoritesList</name>
    <message>
        <source>Add the current folder to Favorites (Ctrl+D)</source>
        <translation>Adicionar a pasta atual aos Favoritos (Ctrl+D)</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source> item</source>
        <translation> item</translation>
    </message>
    <message>
        <source> items</source>
        <translation> itens</translation>
    </message>
    <message>
        <source>%1, %2, modified %3</source>
        <translation>%1, %2, modificado em %3</translation>
    </message>
    <message>
        <source>%1, sorted ascending</source>
        <translation>%1, em ordem crescente</translation>
    </message>
    <message>
        <source>%1, sorted descending</source>
        <translation>%1, em ordem decrescente</translation>
    </message>
    <message>
        <source>, sort key %1</source>
        <translation>, chave de classificação %1</translation>
    </message>
    <message>
        <source>Always on this device</source>
        <translation>Sempre neste dispositivo</translation>
    </message>
    <message>
        <source>Close %1 here</source>
        <translation>Fechar %1 aqui</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Rótulo: %1</translation>
    </message>
    <message>
        <source>Modified: %1</source>
        <translation>Modificado: %1</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Novo nome</translation>
    </message>
    <message>
        <source>On this device</source>
        <translation>Neste dispositivo</translation>
    </message>
    <message>
        <source>Online only</source>
        <translation>Somente online</translation>
    </message>
    <message>
        <source>Open %1 here</source>
        <translation>Abrir %1 aqui</translation>
    </message>
    <message>
        <source>Size: %1</source>
        <translation>Tamanho: %1</translation>
    </message>
</context>
<context>
    <name>FileTypesEditor</name>
    <message>
        <source>Add a command…</source>
        <translation>Adicionar um comando…</translation>
    </message>
    <message>
        <source>Delete group</source>
        <translation>Excluir grupo</translation>
    </message>
    <message>
        <source>Find a file type</source>
        <translation>Localizar um tipo de arquivo</translation>
    </message>
    <message>
        <source>Find a type: jpg, or picture</source>
        <translation>Localize um tipo: jpg, ou imagem</translation>
    </message>
    <message>
        <source>Groups and types</source>
        <translation>Grupos e tipos</translation>
    </message>
    <message>
        <source>In its right-click menu, at the top:</source>
        <translation>No menu do botão direito, no topo:</translation>
    </message>
    <message>
        <source>New group…</source>
        <translation>Novo grupo…</translation>
    </message>
    <message>
        <source>Nothing of yours yet.</source>
        <translation>Nada seu ainda.</translation>
    </message>
    <message>
        <source>Put back the groups that come with Orvanel; your menu entries stay</source>
        <translation>Restaurar os grupos que vêm com o Orvanel; suas entradas de menu ficam</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Standard groups</source>
        <translation>Grupos padrão</translation>
    </message>
</context>
<context>
    <name>FilterClauseRow</name>
    <message>
        <source>Case, accents and whole words</source>
        <translation>Maiúsculas, acentos e palavras inteiras</translation>
    </message>
    <message>
        <source>How</source>
        <translation>Como</translation>
    </message>
    <message>
        <source>Not</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Remove this line</source>
        <translation>Remover esta linha</translation>
    </message>
    <message>
        <source>What to test</source>
        <translation>O que testar</translation>
    </message>
</context>
<context>
    <name>FilterEditorDialog</name>
    <message>
        <source>Add a line</source>
        <translation>Adicionar uma linha</translation>
    </message>
    <message>
        <source>All or any</source>
        <translation>Todas ou qualquer uma</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Keep items that pass</source>
        <translation>Manter os itens que passam</translation>
    </message>
    <message>
        <source>Name to save it as</source>
        <translation>Nome para salvar</translation>
    </message>
    <message>
        <source>No lines yet: everything passes. Add a line to start.</source>
        <translation>Nenhuma linha ainda: tudo passa. Adicione uma linha para começar.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Saved filters</source>
        <translation>Filtros salvos</translation>
    </message>
    <message>
        <source>Select matches</source>
        <translation>Selecionar correspondências</translation>
    </message>
    <message>
        <source>Select what passes in the folder you&apos;re in, to check the filter</source>
        <translation>Seleciona o que passa na pasta atual, para verificar o filtro</translation>
    </message>
</context>
<context>
    <name>FindInFolderBar</name>
    <message>
        <source>Find in folder</source>
        <translation>Localizar na pasta</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Ir</translation>
    </message>
    <message>
        <source>Go to path</source>
        <translation>Ir para o caminho</translation>
    </message>
</context>
<context>
    <name>FindPanel</name>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>*.pdf, or part of a name</source>
        <translation>*.pdf, ou parte de um nome</translation>
    </message>
    <message>
        <source>How the name is read</source>
        <translation>Como o nome é lido</translation>
    </message>
    <message>
        <source>Examples</source>
        <translation>Exemplos</translation>
    </message>
    <message>
        <source>Names often looked for</source>
        <translation>Nomes procurados com frequência</translation>
    </message>
    <message>
        <source>In</source>
        <translation>Em</translation>
    </message>
    <message>
        <source>Look in</source>
        <translation>Procurar em</translation>
    </message>
    <message>
        <source>Folders to look in, with ; between them</source>
        <translation>Pastas onde procurar, com ; entre elas</translation>
    </message>
    <message>
        <source>This folder</source>
        <translation>Esta pasta</translation>
    </message>
    <message>
        <source>Look in the folder you&apos;re in</source>
        <translation>Procurar na pasta em que você está</translation>
    </message>
    <message>
        <source>Add the other display</source>
        <translation>Adicionar o outro painel</translation>
    </message>
    <message>
        <source>Look in the other display&apos;s folder too</source>
        <translation>Procurar também na pasta do outro painel</translation>
    </message>
    <message>
        <source>Text inside</source>
        <translation>Texto dentro</translation>
    </message>
    <message>
        <source>Words in the file (slower)</source>
        <translation>Palavras no arquivo (mais lento)</translation>
    </message>
    <message>
        <source>How the text is read</source>
        <translation>Como o texto é lido</translation>
    </message>
    <message>
        <source>Case sensitive</source>
        <translation>Diferenciar maiúsculas</translation>
    </message>
    <message>
        <source>Ignore accents</source>
        <translation>Ignorar acentos</translation>
    </message>
    <message>
        <source>Partial match</source>
        <translation>Correspondência parcial</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Which date</source>
        <translation>Qual data</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Quando</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Até</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Size from</source>
        <translation>Tamanho de</translation>
    </message>
    <message>
        <source>10 MB</source>
        <translation>10 MB</translation>
    </message>
    <message>
        <source>Size to</source>
        <translation>Tamanho até</translation>
    </message>
    <message>
        <source>20 MB</source>
        <translation>20 MB</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Names to leave out, such as node_modules; *.tmp</source>
        <translation>Nomes a ignorar, como node_modules; *.tmp</translation>
    </message>
    <message>
        <source>Leave out folders</source>
        <translation>Ignorar pastas</translation>
    </message>
    <message>
        <source>Folders to leave out, with ; between them</source>
        <translation>Pastas a ignorar, com ; entre elas</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Save these settings, or use saved ones</source>
        <translation>Salvar estas configurações ou usar as salvas</translation>
    </message>
    <message>
        <source>Only in the results</source>
        <translation>Só nos resultados</translation>
    </message>
    <message>
        <source>Subfolders too</source>
        <translation>Subpastas também</translation>
    </message>
    <message>
        <source>Inside archives</source>
        <translation>Dentro de arquivos compactados</translation>
    </message>
    <message>
        <source>Use a filter instead</source>
        <translation>Usar um filtro em vez disso</translation>
    </message>
    <message>
        <source>Edit filter…</source>
        <translation>Editar filtro…</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Localizar</translation>
    </message>
</context>
<context>
    <name>FolderFormatDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Colunas</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filtros</translation>
    </message>
    <message>
        <source>Folders matching a pattern, every zip file, network folders, Find results</source>
        <translation>Pastas que correspondem a um padrão, todos os arquivos zip, pastas de rede, resultados de Localizar</translation>
    </message>
    <message>
        <source>Forget the format saved for this folder</source>
        <translation>Esquecer o formato salvo para esta pasta</translation>
    </message>
    <message>
        <source>Grouping</source>
        <translation>Agrupamento</translation>
    </message>
    <message>
        <source>Keep these settings in this tab until you leave the folder</source>
        <translation>Manter estas configurações nesta guia até você sair da pasta</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Redefinir</translation>
    </message>
    <message>
        <source>Save as default</source>
        <translation>Salvar como padrão</translation>
    </message>
    <message>
        <source>Save for this folder</source>
        <translation>Salvar para esta pasta</translation>
    </message>
    <message>
        <source>Save for…</source>
        <translation>Salvar para…</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Classificação</translation>
    </message>
    <message>
        <source>Use this format for every folder without its own</source>
        <translation>Usar este formato em todas as pastas que não têm o seu</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Exibir</translation>
    </message>
    <message>
        <source>When saving for this folder, use it for its subfolders too</source>
        <translation>Ao salvar para esta pasta, usar também nas subpastas</translation>
    </message>
</context>
<context>
    <name>FormatColumnsTab</name>
    <message>
        <source>Every column</source>
        <translation>Todas as colunas</translation>
    </message>
    <message>
        <source>Find a column</source>
        <translation>Localizar uma coluna</translation>
    </message>
    <message>
        <source>Shown columns</source>
        <translation>Colunas mostradas</translation>
    </message>
    <message>
        <source>Shown, from the left</source>
        <translation>Mostradas, da esquerda</translation>
    </message>
</context>
<context>
    <name>FormatFiltersTab</name>
    <message>
        <source>Every file. Example: *.jpg; *.png</source>
        <translation>Todos os arquivos. Exemplo: *.jpg; *.png</translation>
    </message>
    <message>
        <source>Hide files and folders that match</source>
        <translation>Ocultar arquivos e pastas que correspondem</translation>
    </message>
    <message>
        <source>Nothing. Example: *.tmp; ~$*</source>
        <translation>Nada. Exemplo: *.tmp; ~$*</translation>
    </message>
    <message>
        <source>Show hidden and system items</source>
        <translation>Mostrar itens ocultos e do sistema</translation>
    </message>
    <message>
        <source>Show only files that match</source>
        <translation>Mostrar só arquivos que correspondem</translation>
    </message>
</context>
<context>
    <name>FormatGroupingTab</name>
    <message>
        <source>Group by</source>
        <translation>Agrupar por</translation>
    </message>
    <message>
        <source>Groups show in every view but List. Click a group&apos;s heading to fold it away.</source>
        <translation>Os grupos aparecem em todos os modos de exibição, menos Lista. Clique no título de um grupo para recolhê-lo.</translation>
    </message>
    <message>
        <source>Order of the groups</source>
        <translation>Ordem dos grupos</translation>
    </message>
</context>
<context>
    <name>FormatSortingTab</name>
    <message>
        <source>After files</source>
        <translation>Depois dos arquivos</translation>
    </message>
    <message>
        <source>Before files</source>
        <translation>Antes dos arquivos</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Pastas</translation>
    </message>
    <message>
        <source>Mixed with files</source>
        <translation>Misturadas com os arquivos</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Ordem inversa</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Classificar por</translation>
    </message>
</context>
<context>
    <name>FormatViewTab</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Tamanho da miniatura</translation>
    </message>
    <message>
        <source>Thumbnail size: %1 px</source>
        <translation>Tamanho da miniatura: %1 px</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Exibir</translation>
    </message>
</context>
<context>
    <name>FtpLogPanel</name>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Close the FTP log</source>
        <translation>Fechar o log de FTP</translation>
    </message>
    <message>
        <source>FTP log</source>
        <translation>Log de FTP</translation>
    </message>
    <message>
        <source>FTP log lines</source>
        <translation>Linhas do log de FTP</translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Mais novos primeiro</translation>
    </message>
    <message>
        <source>Nothing yet: open a server and what it&apos;s asked shows here.</source>
        <translation>Nada ainda: abra um servidor e o que for pedido a ele aparece aqui.</translation>
    </message>
</context>
<context>
    <name>GroupTypesEditor</name>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Types in the group</source>
        <translation>Tipos no grupo</translation>
    </message>
    <message>
        <source>jpg; png; gif</source>
        <translation>jpg; png; gif</translation>
    </message>
</context>
<context>
    <name>HotkeyCommandRow</name>
    <message>
        <source>Keys of %1</source>
        <translation>Teclas de %1</translation>
    </message>
</context>
<context>
    <name>HotkeyKeyRow</name>
    <message>
        <source>Hotkey %1, %2</source>
        <translation>Tecla de atalho %1, %2</translation>
    </message>
</context>
<context>
    <name>HotkeysEditor</name>
    <message>
        <source>Assign</source>
        <translation>Atribuir</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Click, then press keys</source>
        <translation>Clique e pressione as teclas</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Ctrl+Alt+K</source>
        <translation>Ctrl+Alt+K</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Localizar um comando</translation>
    </message>
    <message>
        <source>Find a command&apos;s keys</source>
        <translation>Localizar as teclas de um comando</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Teclas</translation>
    </message>
    <message>
        <source>No keys of your own for it yet.</source>
        <translation>Ainda sem teclas suas para ele.</translation>
    </message>
    <message>
        <source>Press the keys</source>
        <translation>Pressione as teclas</translation>
    </message>
    <message>
        <source>Press the keys…</source>
        <translation>Pressione as teclas…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Take away the keys typed and the message</source>
        <translation>Remover as teclas digitadas e a mensagem</translation>
    </message>
    <message>
        <source>Use them anyway</source>
        <translation>Usar mesmo assim</translation>
    </message>
    <message>
        <source>Where they work</source>
        <translation>Onde elas funcionam</translation>
    </message>
</context>
<context>
    <name>IncludeRow</name>
    <message>
        <location filename="../qml/primitives/IncludeRow.qml" line="9"/>
        <source>Include this one</source>
        <translation>Incluir este</translation>
    </message>
</context>
<context>
    <name>InfoTip</name>
    <message>
        <location filename="../qml/window/InfoTip.qml" line="10"/>
        <source>Info tip</source>
        <translation>Dica de informação</translation>
    </message>
</context>
<context>
    <name>LookPage</name>
    <message>
        <source>#9a4f00</source>
        <translation>#9a4f00</translation>
    </message>
    <message>
        <source>Accent</source>
        <translation>Destaque</translation>
    </message>
    <message>
        <source>Accent colour</source>
        <translation>Cor de destaque</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Plano de fundo</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Cor do plano de fundo</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>Cores</translation>
    </message>
    <message>
        <source>Compact</source>
        <translation>Compactas</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Escuro</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message>
        <source>Follow the desktop</source>
        <translation>Como a área de trabalho</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Light or dark</source>
        <translation>Claro ou escuro</translation>
    </message>
    <message>
        <source>Pane colour</source>
        <translation>Cor dos painéis</translation>
    </message>
    <message>
        <source>Panes</source>
        <translation>Painéis</translation>
    </message>
    <message>
        <source>Put back the standard look</source>
        <translation>Voltar à aparência padrão</translation>
    </message>
    <message>
        <source>Roomy</source>
        <translation>Espaçosas</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Linhas</translation>
    </message>
    <message>
        <source>Save as a theme…</source>
        <translation>Salvar como tema…</translation>
    </message>
    <message>
        <source>The desktop&apos;s font (the standard)</source>
        <translation>Fonte da área de trabalho (padrão)</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>The look now (it changes as you choose)</source>
        <translation>A aparência agora (muda enquanto você escolhe)</translation>
    </message>
    <message>
        <source>The theme&apos;s</source>
        <translation>A do tema</translation>
    </message>
    <message>
        <source>Themes</source>
        <translation>Temas</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Type size</source>
        <translation>Tamanho do texto</translation>
    </message>
</context>
<context>
    <name>MainState</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="188"/>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="422"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location filename="../../../build/test/src/ui/gen/ui/surfaces_gen.cpp" line="412"/>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <location filename="../qml/window/MainWindow.qml" line="114"/>
        <source>Menu bar</source>
        <translation>Barra de menus</translation>
    </message>
</context>
<context>
    <name>MetadataViewer</name>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Copiar tudo</translation>
    </message>
    <message>
        <source>Meta data</source>
        <translation>Metadados</translation>
    </message>
    <message>
        <source>Meta data of %1</source>
        <translation>Metadados de %1</translation>
    </message>
    <message>
        <source>Meta data: %1</source>
        <translation>Metadados: %1</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Lendo…</translation>
    </message>
</context>
<context>
    <name>NewFolderDialog</name>
    <message>
        <source>New folder</source>
        <translation>Nova pasta</translation>
    </message>
    <message>
        <source>In %1</source>
        <translation>Em %1</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Nome da pasta</translation>
    </message>
    <message>
        <source>One folder per line. Ctrl+Enter makes them.</source>
        <translation>Uma pasta por linha. Ctrl+Enter as cria.</translation>
    </message>
    <message>
        <source>%1 or / makes folders inside folders, | makes folders side by side, &lt;1-12&gt; counts.</source>
        <translation>%1 ou / cria pastas dentro de pastas, | cria pastas lado a lado, &lt;1-12&gt; conta.</translation>
    </message>
    <message>
        <source>Several folders, one per line</source>
        <translation>Várias pastas, uma por linha</translation>
    </message>
    <message>
        <source>Then</source>
        <translation>Depois</translation>
    </message>
    <message>
        <source>After making it</source>
        <translation>Depois de criar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Criar</translation>
    </message>
</context>
<context>
    <name>NewFolderNamesBox</name>
    <message>
        <source>Folder names, one per line</source>
        <translation>Nomes de pasta, um por linha</translation>
    </message>
</context>
<context>
    <name>NoticeDismissButton</name>
    <message>
        <location filename="../qml/primitives/NoticeDismissButton.qml" line="7"/>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
</context>
<context>
    <name>PictureControls</name>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Previous</source>
        <translation>Anterior</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="21"/>
        <source>Left arrow</source>
        <translation>Seta para a esquerda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Next</source>
        <translation>Próximo</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="27"/>
        <source>Right arrow</source>
        <translation>Seta para a direita</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="33"/>
        <source>Turn left</source>
        <translation>Girar para a esquerda</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>Turn right</source>
        <translation>Girar para a direita</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="39"/>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Actual size</source>
        <translation>Tamanho real</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="45"/>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="46"/>
        <source>F fits, 1 is actual size, + and - zoom</source>
        <translation>F ajusta, 1 é o tamanho real, + e - aplicam zoom</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Stop slideshow</source>
        <translation>Parar a apresentação</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="52"/>
        <source>Slideshow</source>
        <translation>Apresentação de slides</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="53"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>Full screen</source>
        <translation>Tela inteira</translation>
    </message>
    <message>
        <location filename="../qml/picture_window/PictureControls.qml" line="59"/>
        <source>F11; Esc leaves it</source>
        <translation>F11; Esc sai</translation>
    </message>
</context>
<context>
    <name>PictureWindow</name>
    <message>
        <location filename="../qml/picture_window/PictureWindow.qml" line="18"/>
        <source>Picture of %1</source>
        <translation>Imagem de %1</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Back up…</source>
        <translation>Fazer backup…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Every option back to how it came</source>
        <translation>Todas as opções de volta ao que eram</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Preferências</translation>
    </message>
    <message>
        <source>Put back everything from a backup, the next time Orvanel starts</source>
        <translation>Trazer tudo de volta de um backup, na próxima vez que o Orvanel iniciar</translation>
    </message>
    <message>
        <source>Put this page&apos;s options back to how they came</source>
        <translation>Voltar as opções desta página ao que eram</translation>
    </message>
    <message>
        <source>Reset everything</source>
        <translation>Redefinir tudo</translation>
    </message>
    <message>
        <source>Reset this page</source>
        <translation>Redefinir esta página</translation>
    </message>
    <message>
        <source>Restore…</source>
        <translation>Restaurar…</translation>
    </message>
    <message>
        <source>Save all your settings, toolbars, hotkeys, themes, favorites and formats to a file</source>
        <translation>Salvar todas as suas configurações, barras de ferramentas, teclas de atalho, temas, favoritos e formatos em um arquivo</translation>
    </message>
    <message>
        <source>Search settings</source>
        <translation>Pesquisar configurações</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Seções</translation>
    </message>
</context>
<context>
    <name>PrefsNoMatchText</name>
    <message>
        <source>Nothing here matches the search.</source>
        <translation>Nada aqui corresponde à pesquisa.</translation>
    </message>
</context>
<context>
    <name>PrefsResetControl</name>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
    </message>
    <message>
        <source>Put back %1</source>
        <translation>Restaurar %1</translation>
    </message>
    <message>
        <source>Put this option back to how it came</source>
        <translation>Voltar esta opção ao que era</translation>
    </message>
</context>
<context>
    <name>PrefsSuggestionBanner</name>
    <message>
        <source>Don&apos;t suggest this again</source>
        <translation>Não sugerir de novo</translation>
    </message>
    <message>
        <source>No thanks</source>
        <translation>Não, obrigado</translation>
    </message>
    <message>
        <source>No thanks, don&apos;t suggest this again: %1</source>
        <translation>Não, obrigado, não sugerir de novo: %1</translation>
    </message>
</context>
<context>
    <name>PreviewContent</name>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="29"/>
        <source>Picture of %1</source>
        <translation>Imagem de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="30"/>
        <source>Text of %1</source>
        <translation>Texto de %1</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewContent.qml" line="31"/>
        <source>Document preview of %1</source>
        <translation>Visualização do documento %1</translation>
    </message>
</context>
<context>
    <name>PreviewHostBelow</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBelow.qml" line="20"/>
        <source>Splitter above the preview pane</source>
        <translation>Divisor acima do painel de visualização</translation>
    </message>
</context>
<context>
    <name>PreviewHostBeside</name>
    <message>
        <location filename="../qml/viewer/PreviewHostBeside.qml" line="20"/>
        <source>Splitter beside the preview pane</source>
        <translation>Divisor ao lado do painel de visualização</translation>
    </message>
</context>
<context>
    <name>PreviewMessage</name>
    <message>
        <location filename="../qml/viewer/PreviewMessage.qml" line="22"/>
        <source>Loading…</source>
        <translation>Carregando…</translation>
    </message>
</context>
<context>
    <name>PreviewOpenButton</name>
    <message>
        <location filename="../qml/viewer/PreviewOpenButton.qml" line="7"/>
        <source>Open in the picture viewer</source>
        <translation>Abrir no visualizador de imagens</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="33"/>
        <source>Preview</source>
        <translation>Visualização</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="16"/>
        <location filename="../qml/viewer/PreviewPane.qml" line="44"/>
        <source>Details</source>
        <translation>Detalhes</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="60"/>
        <source>Close the pane (Alt+P)</source>
        <translation>Fechar o painel (Alt+P)</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the right</source>
        <translation>Encaixar o painel à direita</translation>
    </message>
    <message>
        <location filename="../qml/viewer/PreviewPane.qml" line="72"/>
        <source>Dock the pane at the bottom</source>
        <translation>Encaixar o painel embaixo</translation>
    </message>
</context>
<context>
    <name>PropertiesCard</name>
    <message>
        <source>Reading…</source>
        <translation>Lendo…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
</context>
<context>
    <name>QuickPeek</name>
    <message>
        <source>Arrows scroll · + and − zoom · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Setas rolam · + e − aplicam zoom · Page Up e Page Down: arquivo anterior e próximo · Espaço ou Esc fecha</translation>
    </message>
    <message>
        <source>Arrows scroll · Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Setas rolam · Page Up e Page Down: arquivo anterior e próximo · Espaço ou Esc fecha</translation>
    </message>
    <message>
        <source>Page Up and Page Down: previous and next file · Space or Esc closes</source>
        <translation>Page Up e Page Down: arquivo anterior e próximo · Espaço ou Esc fecha</translation>
    </message>
    <message>
        <source>Peek at the document %1</source>
        <translation>Espiar o documento %1</translation>
    </message>
    <message>
        <source>Peek at the picture %1</source>
        <translation>Espiar a imagem %1</translation>
    </message>
    <message>
        <source>Peek at the text of %1</source>
        <translation>Espiar o texto de %1</translation>
    </message>
    <message>
        <source>Quick peek</source>
        <translation>Espiada rápida</translation>
    </message>
</context>
<context>
    <name>QuickPeekLoading</name>
    <message>
        <source>Loading…</source>
        <translation>Carregando…</translation>
    </message>
</context>
<context>
    <name>QuickPeekOpenButton</name>
    <message>
        <source>Open in the picture viewer</source>
        <translation>Abrir no visualizador de imagens</translation>
    </message>
</context>
<context>
    <name>RatingStar</name>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> star</source>
        <translation> estrela</translation>
    </message>
    <message>
        <location filename="../qml/viewer/RatingStar.qml" line="16"/>
        <source> stars</source>
        <translation> estrelas</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Wildcards</source>
        <translation>Curingas</translation>
    </message>
    <message>
        <source>Find and replace</source>
        <translation>Localizar e substituir</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Expressão regular</translation>
    </message>
    <message>
        <source>Regex find and replace</source>
        <translation>Localizar e substituir com regex</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Save the settings you use often and pick them here.</source>
        <translation>Salve as configurações que você usa com frequência e escolha-as aqui.</translation>
    </message>
    <message>
        <source>Group / name</source>
        <translation>Grupo / nome</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message>
        <source>Save every preset to a file</source>
        <translation>Salvar todas as predefinições em um arquivo</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Add the presets saved in a file</source>
        <translation>Adicionar as predefinições salvas em um arquivo</translation>
    </message>
    <message>
        <source>Old name (* and ? match anything)</source>
        <translation>Nome antigo (* e ? correspondem a qualquer coisa)</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>Old name (regular expression)</source>
        <translation>Nome antigo (expressão regular)</translation>
    </message>
    <message>
        <source>Find (regular expression)</source>
        <translation>Localizar (expressão regular)</translation>
    </message>
    <message>
        <source>New name (* and ? put back what they matched)</source>
        <translation>Nome novo (* e ? devolvem o que corresponderam)</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Substituir por</translation>
    </message>
    <message>
        <source>New name (%1 puts back group 1)</source>
        <translation>Nome novo (%1 devolve o grupo 1)</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>Códigos</translation>
    </message>
    <message>
        <source>Insert a number, a date, the folder name, or a photo&apos;s or song&apos;s details</source>
        <translation>Inserir um número, uma data, o nome da pasta ou detalhes de uma foto ou música</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Diferenciar maiúsculas e minúsculas</translation>
    </message>
    <message>
        <source>Leave extensions alone</source>
        <translation>Não alterar as extensões</translation>
    </message>
    <message>
        <source>Number names that clash</source>
        <translation>Numerar nomes que se repetem</translation>
    </message>
    <message>
        <source>Also unmatched</source>
        <translation>Também os não correspondentes</translation>
    </message>
    <message>
        <source>Also everything inside the folders</source>
        <translation>Também tudo dentro das pastas</translation>
    </message>
    <message>
        <source>Take along files of the same name</source>
        <translation>Levar junto arquivos de mesmo nome</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Maiúsculas</translation>
    </message>
    <message>
        <source>Number from</source>
        <translation>Numerar a partir de</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Início</translation>
    </message>
    <message>
        <source>step</source>
        <translation>passo</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Passo</translation>
    </message>
    <message>
        <source>digits</source>
        <translation>dígitos</translation>
    </message>
    <message>
        <source>Digits</source>
        <translation>Dígitos</translation>
    </message>
    <message>
        <source>Hide unchanged</source>
        <translation>Ocultar os não alterados</translation>
    </message>
    <message>
        <source>Double-click a new name to type it yourself.</source>
        <translation>Clique duas vezes em um nome novo para digitá-lo você mesmo.</translation>
    </message>
    <message>
        <source>Copy names</source>
        <translation>Copiar nomes</translation>
    </message>
    <message>
        <source>Copy the old names, one per line</source>
        <translation>Copiar os nomes antigos, um por linha</translation>
    </message>
    <message>
        <source>Paste names</source>
        <translation>Colar nomes</translation>
    </message>
    <message>
        <source>Use names from the clipboard, one per line, in this order</source>
        <translation>Usar nomes da área de transferência, um por linha, nesta ordem</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recentes</translation>
    </message>
    <message>
        <source>The last 10 renames</source>
        <translation>As últimas 10 renomeações</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Undo the rename just applied</source>
        <translation>Desfazer a renomeação recém-aplicada</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Rename and keep this open</source>
        <translation>Renomear e manter isto aberto</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>Novos nomes</translation>
    </message>
</context>
<context>
    <name>RenamePresetRow</name>
    <message>
        <source>Remove from favorites</source>
        <translation>Remover dos favoritos</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
</context>
<context>
    <name>RenamePreviewRow</name>
    <message>
        <source>Rename %1</source>
        <translation>Renomear %1</translation>
    </message>
    <message>
        <source>  (typed)</source>
        <translation>  (digitado)</translation>
    </message>
</context>
<context>
    <name>SavedFilterDeleteButton</name>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Delete this saved filter</source>
        <translation>Excluir este filtro salvo</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>Search this folder</source>
        <translation>Pesquisar nesta pasta</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Name, or part of one; Enter finds</source>
        <translation>Nome, ou parte dele; Enter localiza</translation>
    </message>
    <message>
        <source>Search this folder</source>
        <translation>Pesquisar nesta pasta</translation>
    </message>
</context>
<context>
    <name>ShownColumnRow</name>
    <message>
        <source>Hide %1</source>
        <translation>Ocultar %1</translation>
    </message>
    <message>
        <source>Move %1 left</source>
        <translation>Mover %1 para a esquerda</translation>
    </message>
    <message>
        <source>Move %1 right</source>
        <translation>Mover %1 para a direita</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source>A new tab</source>
        <translation>Uma nova guia</translation>
    </message>
    <message>
        <source>A second folder beside this one, or back to one</source>
        <translation>Uma segunda pasta ao lado desta, ou voltar a uma</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Find any command, setting, folder or tab by typing</source>
        <translation>Localize qualquer comando, configuração, pasta ou guia digitando</translation>
    </message>
    <message>
        <source>Find anything (Ctrl+Shift+P) &gt; Start here shows this again.</source>
        <translation>Localizar qualquer coisa (Ctrl+Shift+P) &gt; Comece aqui mostra isto de novo.</translation>
    </message>
    <message>
        <source>Five keys to know</source>
        <translation>Cinco teclas para saber</translation>
    </message>
    <message>
        <source>How would you like Orvanel to look? You can change it any time.</source>
        <translation>Como você quer que o Orvanel fique? Dá para mudar quando quiser.</translation>
    </message>
    <message>
        <source>One folder at a time and a short toolbar. Press F6 when you want a second folder beside it.</source>
        <translation>Uma pasta de cada vez e uma barra de ferramentas curta. Pressione F6 quando quiser uma segunda pasta ao lado.</translation>
    </message>
    <message>
        <source>Rename the item; Shift+F2 renames many at once</source>
        <translation>Renomear o item; Shift+F2 renomeia vários de uma vez</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Simples</translation>
    </message>
    <message>
        <source>Start here</source>
        <translation>Comece aqui</translation>
    </message>
    <message>
        <source>Two folders</source>
        <translation>Duas pastas</translation>
    </message>
    <message>
        <source>Two folders side by side, for copying and moving from one to the other, and the full toolbar.</source>
        <translation>Duas pastas lado a lado, para copiar e mover de uma para a outra, e a barra de ferramentas completa.</translation>
    </message>
    <message>
        <source>Undo the last copy, move, rename or delete</source>
        <translation>Desfazer a última cópia, movimentação, renomeação ou exclusão</translation>
    </message>
</context>
<context>
    <name>SyncPanel</name>
    <message>
        <source>Left</source>
        <translation>Esquerda</translation>
    </message>
    <message>
        <source>Left folder</source>
        <translation>Pasta da esquerda</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Trocar</translation>
    </message>
    <message>
        <source>Swap the two folders</source>
        <translation>Trocar as duas pastas</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Direita</translation>
    </message>
    <message>
        <source>Right folder</source>
        <translation>Pasta da direita</translation>
    </message>
    <message>
        <source>Use the two displays</source>
        <translation>Usar os dois painéis</translation>
    </message>
    <message>
        <source>Left and right from the folders on screen</source>
        <translation>Esquerda e direita a partir das pastas na tela</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Direção</translation>
    </message>
    <message>
        <source>Compare by</source>
        <translation>Comparar por</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>Subpastas</translation>
    </message>
    <message>
        <source>Delete what&apos;s only on the right</source>
        <translation>Excluir o que só está à direita</translation>
    </message>
    <message>
        <source>Ignore 1-hour differences</source>
        <translation>Ignorar diferenças de 1 hora</translation>
    </message>
    <message>
        <source>Ignore seconds</source>
        <translation>Ignorar segundos</translation>
    </message>
    <message>
        <source>Only compare files that pass a filter</source>
        <translation>Comparar só os arquivos que passam por um filtro</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Names to leave out on both sides, such as .git; *.tmp (re: for a regular expression)</source>
        <translation>Nomes a ignorar dos dois lados, como .git; *.tmp (re: para uma expressão regular)</translation>
    </message>
    <message>
        <source>Delete first</source>
        <translation>Excluir primeiro</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Save these folders and settings, or use saved ones</source>
        <translation>Salvar estas pastas e configurações ou usar as salvas</translation>
    </message>
    <message>
        <source>Comparing…</source>
        <translation>Comparando…</translation>
    </message>
    <message>
        <source>Pick two folders and press Compare. Nothing changes until you press Synchronize.</source>
        <translation>Escolha duas pastas e pressione Comparar. Nada muda até você pressionar Sincronizar.</translation>
    </message>
    <message>
        <source>The two folders already match.</source>
        <translation>As duas pastas já são iguais.</translation>
    </message>
    <message>
        <source>Options changed: compare again before synchronizing.</source>
        <translation>Opções alteradas: compare de novo antes de sincronizar.</translation>
    </message>
    <message>
        <source>Hide matching items</source>
        <translation>Ocultar itens iguais</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparar</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Sincronizar</translation>
    </message>
</context>
<context>
    <name>SyncResultRow</name>
    <message>
        <source>Include %1</source>
        <translation>Incluir %1</translation>
    </message>
</context>
<context>
    <name>TabSwitcher</name>
    <message>
        <source>Switch tab</source>
        <translation>Trocar de aba</translation>
    </message>
    <message>
        <source>Tabs, most recent first. Let go of Ctrl to switch.</source>
        <translation>Abas, as mais recentes primeiro. Solte Ctrl para trocar.</translation>
    </message>
</context>
<context>
    <name>TabSwitcherRow</name>
    <message>
        <source>, locked</source>
        <translation>, bloqueada</translation>
    </message>
</context>
<context>
    <name>ThemeListRow</name>
    <message>
        <source>Theme %1</source>
        <translation>Tema %1</translation>
    </message>
</context>
<context>
    <name>ToolPanelColumn</name>
    <message>
        <source>Find</source>
        <translation>Localizar</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Sincronizar</translation>
    </message>
    <message>
        <source>Duplicates</source>
        <translation>Duplicatas</translation>
    </message>
    <message>
        <source>Close the panel</source>
        <translation>Fechar o painel</translation>
    </message>
</context>
<context>
    <name>StatusStrip</name>
    <message>
        <source>Source</source>
        <translation>Origem</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Destino</translation>
    </message>
</context>
<context>
    <name>HiddenItemsStatus</name>
    <message>
        <source>%1 hidden</source>
        <translation>%1 ocultos</translation>
    </message>
</context>
<context>
    <name>FilteredBadge</name>
    <message>
        <source>Filtered</source>
        <translation>Filtrado</translation>
    </message>
</context>
<context>
    <name>ThumbSizeControl</name>
    <message>
        <source>Thumbnail size</source>
        <translation>Tamanho da miniatura</translation>
    </message>
</context>
<context>
    <name>CropToggle</name>
    <message>
        <source>Crop</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Fit each thumbnail inside its square</source>
        <translation>Encaixar cada miniatura dentro do seu quadrado</translation>
    </message>
    <message>
        <source>Crop thumbnails to fill their squares</source>
        <translation>Recortar as miniaturas para preencher os quadrados</translation>
    </message>
</context>
<context>
    <name>FolderTreePane</name>
    <message>
        <source>Folders</source>
        <translation>Pastas</translation>
    </message>
    <message>
        <source>Show the current folder in the tree</source>
        <translation>Mostrar a pasta atual na árvore</translation>
    </message>
    <message>
        <source>Collapse every branch</source>
        <translation>Recolher todos os ramos</translation>
    </message>
    <message>
        <source>What the tree shows</source>
        <translation>O que a árvore mostra</translation>
    </message>
    <message>
        <source>Hide the tree (F8)</source>
        <translation>Ocultar a árvore (F8)</translation>
    </message>
    <message>
        <source>Splitter beside the folder tree</source>
        <translation>Divisor ao lado da árvore de pastas</translation>
    </message>
</context>
<context>
    <name>FolderTreeRow</name>
    <message>
        <source>expanded</source>
        <translation>expandido</translation>
    </message>
    <message>
        <source>collapsed</source>
        <translation>recolhido</translation>
    </message>
</context>
<context>
    <name>ProgressStatus</name>
    <message>
        <source>Failed</source>
        <translation>Falhou</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausado</translation>
    </message>
    <message>
        <source>%1, %2 percent, failed</source>
        <translation>%1, %2 por cento, falhou</translation>
    </message>
    <message>
        <source>%1, %2 percent, paused</source>
        <translation>%1, %2 por cento, pausado</translation>
    </message>
    <message>
        <source>%1, %2 percent</source>
        <translation>%1, %2 por cento</translation>
    </message>
</context>
<context>
    <name>JobsStrip</name>
    <message>
        <source>Jobs</source>
        <translation>Tarefas</translation>
    </message>
</context>
<context>
    <name>QueuedJobRow</name>
    <message>
        <source>, next to run</source>
        <translation>, a próxima</translation>
    </message>
    <message>
        <source>Run this job earlier</source>
        <translation>Executar esta tarefa antes</translation>
    </message>
    <message>
        <source>Start now</source>
        <translation>Iniciar agora</translation>
    </message>
    <message>
        <source>Run this job now, beside the one running</source>
        <translation>Executar esta tarefa agora, ao lado da que está em andamento</translation>
    </message>
    <message>
        <source>Don&apos;t run this job</source>
        <translation>Não executar esta tarefa</translation>
    </message>
</context>
<context>
    <name>JobsBar</name>
    <message>
        <source>Hide; the jobs bar keeps showing it</source>
        <translation>Ocultar; a barra de tarefas continua mostrando</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stop this job; what&apos;s done stays</source>
        <translation>Parar esta tarefa; o que foi feito fica</translation>
    </message>
    <message>
        <source>Stop all</source>
        <translation>Parar tudo</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Aguardando</translation>
    </message>
</context>
<context>
    <name>PromptDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ConflictDialog</name>
    <message>
        <source>They have the same size and date.</source>
        <translation>Eles têm o mesmo tamanho e a mesma data.</translation>
    </message>
    <message>
        <source>Keep both, naming the new one</source>
        <translation>Manter os dois, nomeando o novo</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Novo nome</translation>
    </message>
    <message>
        <source>Do the same for the rest of this job</source>
        <translation>Fazer o mesmo no restante desta tarefa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Parar a tarefa; o que foi feito fica</translation>
    </message>
    <message>
        <source>Rename existing</source>
        <translation>Renomear o existente</translation>
    </message>
    <message>
        <source>Give the item that&apos;s there a new name, then copy</source>
        <translation>Dar um novo nome ao item existente e depois copiar</translation>
    </message>
    <message>
        <source>Skip identical</source>
        <translation>Ignorar idênticos</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Skip items with the same size and date; ask about the others</source>
        <translation>Ignorar itens com o mesmo tamanho e data; perguntar sobre os outros</translation>
    </message>
    <message>
        <source>Leave this one</source>
        <translation>Deixar este</translation>
    </message>
    <message>
        <source>Keep newer</source>
        <translation>Manter o mais recente</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>Add the rest to the copy that&apos;s there</source>
        <translation>Adicionar o restante à cópia existente</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Substituir</translation>
    </message>
    <message>
        <source>Keep both</source>
        <translation>Manter os dois</translation>
    </message>
</context>
<context>
    <name>FailureDialog</name>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Stop the job; what&apos;s done stays</source>
        <translation>Parar a tarefa; o que foi feito fica</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>Leave this one out and go on</source>
        <translation>Deixar este de fora e continuar</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Ignorar todos</translation>
    </message>
    <message>
        <source>Leave out this one and every other item of this job that fails</source>
        <translation>Deixar de fora este e qualquer outro item desta tarefa que falhar</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
    </message>
</context>
<context>
    <name>ToolbarEditor</name>
    <message>
        <source>Add to this toolbar</source>
        <translation>Adicionar a esta barra</translation>
    </message>
    <message>
        <source>Command %1</source>
        <translation>Comando %1</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Comandos</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Drag a command onto any toolbar, or onto a menu button to add it to the menu.</source>
        <translation>Arraste um comando para qualquer barra, ou para um botão de menu para adicioná-lo ao menu.</translation>
    </message>
    <message>
        <source>Earlier on the toolbar</source>
        <translation>Antes na barra</translation>
    </message>
    <message>
        <source>Find a command</source>
        <translation>Encontrar um comando</translation>
    </message>
    <message>
        <source>Later on the toolbar</source>
        <translation>Depois na barra</translation>
    </message>
    <message>
        <source>Menu button…</source>
        <translation>Botão de menu…</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Nova…</translation>
    </message>
    <message>
        <source>On this toolbar</source>
        <translation>Nesta barra</translation>
    </message>
    <message>
        <source>Put the Main toolbar back as it came</source>
        <translation>Voltar a barra principal ao original</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renomear…</translation>
    </message>
    <message>
        <source>Room</source>
        <translation>Espaço</translation>
    </message>
    <message>
        <source>Room that pushes what follows to the far end</source>
        <translation>Espaço que empurra o resto para o fim</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Separador</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Barras de ferramentas</translation>
    </message>
</context>
<context>
    <name>ToolbarItemRow</name>
    <message>
        <source>Toolbar item %1</source>
        <translation>Item da barra %1</translation>
    </message>
</context>
<context>
    <name>ToolbarListRow</name>
    <message>
        <source>Show %1</source>
        <translation>Mostrar %1</translation>
    </message>
    <message>
        <source>Toolbar %1</source>
        <translation>Barra de ferramentas %1</translation>
    </message>
</context>
<context>
    <name>ToolbarSlot</name>
    <message>
        <source>Room</source>
        <translation>Espaço</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Separador</translation>
    </message>
</context>
<context>
    <name>TypeMenuItemRow</name>
    <message>
        <source>Menu item %1</source>
        <translation>Item de menu %1</translation>
    </message>
</context>
<context>
    <name>UndoLogDialog</name>
    <message>
        <source>Undo and file log</source>
        <translation>Desfazer e registro de arquivos</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>File log</source>
        <translation>Registro de arquivos</translation>
    </message>
    <message>
        <source>Tick the actions to undo. They&apos;re undone newest first.</source>
        <translation>Marque as ações a desfazer. Elas são desfeitas da mais recente para a mais antiga.</translation>
    </message>
    <message>
        <source>Nothing done yet that can be undone.</source>
        <translation>Nada feito ainda que possa ser desfeito.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Ações</translation>
    </message>
    <message>
        <source>Find in the file log</source>
        <translation>Localizar no registro de arquivos</translation>
    </message>
    <message>
        <source>Save as CSV…</source>
        <translation>Salvar como CSV…</translation>
    </message>
    <message>
        <source>Undo %1 actions</source>
        <translation>Desfazer %1 ações</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Undo %1 action</source>
        <translation>Desfazer %1 ação</translation>
    </message>
    <message>
        <source>Filter the log</source>
        <translation>Filtrar o log</translation>
    </message>
    <message>
        <source>Part of a path, or copy, move, recycle...</source>
        <translation>Parte de um caminho, ou copy, move, recycle...</translation>
    </message>
    <message>
        <source>Nothing in the log matches.</source>
        <translation>Nada no log corresponde.</translation>
    </message>
</context>
<context>
    <name>SitesDialog</name>
    <message>
        <source>FTP and SFTP sites</source>
        <translation>Sites FTP e SFTP</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Servidores</translation>
    </message>
    <message>
        <source>New site</source>
        <translation>Novo site</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>Nova pasta</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Quick connect</source>
        <translation>Conexão rápida</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Save as a site</source>
        <translation>Salvar como site</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Site name</source>
        <translation>Nome do site</translation>
    </message>
    <message>
        <source>In the folder</source>
        <translation>Na pasta</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Conectar</translation>
    </message>
</context>
<context>
    <name>SiteListRow</name>
    <message>
        <source>Folder </source>
        <translation>Pasta </translation>
    </message>
    <message>
        <source>Site </source>
        <translation>Site </translation>
    </message>
</context>
<context>
    <name>SiteForm</name>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Kind of server</source>
        <translation>Tipo de servidor</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Entrar</translation>
    </message>
    <message>
        <source>Anonymous</source>
        <translation>Anônimo</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Senha</translation>
    </message>
    <message>
        <source>Key file</source>
        <translation>Arquivo de chave</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Usuário</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Nome de usuário</translation>
    </message>
    <message>
        <source>Password (kept)</source>
        <translation>Senha (guardada)</translation>
    </message>
    <message>
        <source>Kept in the desktop&apos;s keyring</source>
        <translation>Guardada no chaveiro da área de trabalho</translation>
    </message>
    <message>
        <source>Asked when connecting if left empty</source>
        <translation>Perguntada ao conectar, se ficar vazia</translation>
    </message>
    <message>
        <source>Forget it</source>
        <translation>Esquecer</translation>
    </message>
    <message>
        <source>Remember it in the desktop&apos;s keyring</source>
        <translation>Guardá-la no chaveiro da área de trabalho</translation>
    </message>
    <message>
        <source>An OpenSSH private key</source>
        <translation>Uma chave privada OpenSSH</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Procurar…</translation>
    </message>
    <message>
        <source>Open the folder</source>
        <translation>Abrir a pasta</translation>
    </message>
    <message>
        <source>Folder to open</source>
        <translation>Pasta a abrir</translation>
    </message>
    <message>
        <source>/ (the top)</source>
        <translation>/ (o topo)</translation>
    </message>
    <message>
        <source>Passive mode (turn it off only if the server asks)</source>
        <translation>Modo passivo (desligue só se o servidor pedir)</translation>
    </message>
</context>
<context>
    <name>TextPrompt</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Senha</translation>
    </message>
</context>
<context>
    <name>DisplayToolbar</name>
    <message>
        <source>Back (Alt+Left). Right-click for history</source>
        <translation>Voltar (Alt+Left). Botão direito para o histórico</translation>
    </message>
    <message>
        <source>Forward (Alt+Right). Right-click for history</source>
        <translation>Avançar (Alt+Right). Botão direito para o histórico</translation>
    </message>
    <message>
        <source>Up one level (Alt+Up)</source>
        <translation>Subir um nível (Alt+Up)</translation>
    </message>
    <message>
        <source>Refresh (F5)</source>
        <translation>Atualizar (F5)</translation>
    </message>
    <message>
        <source>Recent folders</source>
        <translation>Pastas recentes</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Caminho</translation>
    </message>
    <message>
        <source>Type a folder path, or %VARIABLE%</source>
        <translation>Digite o caminho de uma pasta, ou %VARIAVEL%</translation>
    </message>
</context>
<context>
    <name>PathBar</name>
    <message>
        <source>Path</source>
        <translation>Caminho</translation>
    </message>
    <message>
        <source>Folders above</source>
        <translation>Pastas acima</translation>
    </message>
</context>
<context>
    <name>PathCrumb</name>
    <message>
        <source>Folders in %1</source>
        <translation>Pastas em %1</translation>
    </message>
</context>
<context>
    <name>FolderTab</name>
    <message>
        <source>%1, locked</source>
        <translation>%1, bloqueada</translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation>Fechar guia</translation>
    </message>
</context>
<context>
    <name>TabRow</name>
    <message>
        <source>New tab</source>
        <translation>Nova guia</translation>
    </message>
</context>
<context>
    <name>ToolbarRow</name>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="22"/>
        <source>Toolbar %1</source>
        <translation>Barra de ferramentas %1</translation>
    </message>
    <message>
        <location filename="../qml/toolbar/ToolbarRow.qml" line="125"/>
        <source>More buttons: the ones this window is too narrow for</source>
        <translation>Mais botões: os que não cabem nesta janela estreita</translation>
    </message>
</context>
<context>
    <name>UndoActionRow</name>
    <message>
        <source>Undo %1</source>
        <translation>Desfazer %1</translation>
    </message>
</context>
<context>
    <name>FileLogListRow</name>
    <message>
        <source>%1, %2, %3 to %4, %5</source>
        <translation>%1, %2, %3 para %4, %5</translation>
    </message>
    <message>
        <source>%1, %2, %3, %4</source>
        <translation>%1, %2, %3, %4</translation>
    </message>
</context>
<context>
    <name>FilterBar</name>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Filter by name. * and ? match any text</source>
        <translation>Filtrar por nome. * e ? correspondem a qualquer texto</translation>
    </message>
    <message>
        <source>Patterns used before (F4)</source>
        <translation>Padrões usados antes (F4)</translation>
    </message>
    <message>
        <source>Show or hide folders</source>
        <translation>Mostrar ou ocultar pastas</translation>
    </message>
    <message>
        <source>Show or hide files</source>
        <translation>Mostrar ou ocultar arquivos</translation>
    </message>
    <message>
        <source>Types</source>
        <translation>Tipos</translation>
    </message>
    <message>
        <source>Show only some kinds of file (Shift+F5)</source>
        <translation>Mostrar só alguns tipos de arquivo (Shift+F5)</translation>
    </message>
    <message>
        <source>Filter options: regular expressions, any of the words, whole names, accents</source>
        <translation>Opções de filtro: expressões regulares, qualquer uma das palavras, nomes inteiros, acentos</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Mostrar tudo</translation>
    </message>
    <message>
        <source>Set every filter aside for now, hidden items too</source>
        <translation>Deixar todos os filtros de lado por enquanto, itens ocultos também</translation>
    </message>
    <message>
        <source>Clear the filter (Esc)</source>
        <translation>Limpar o filtro (Esc)</translation>
    </message>
</context>
<context>
    <name>BarItem</name>
    <message>
        <source>Not available now</source>
        <translation>Indisponível agora</translation>
    </message>
</context>
<context>
    <name>PopupMenu</name>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>PopupMenuRow</name>
    <message>
        <source>Not available now</source>
        <translation>Indisponível agora</translation>
    </message>
</context>
<context>
    <name>UpdatePanel</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>Procurar atualizações</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Mais tarde</translation>
    </message>
    <message>
        <source>Looking for a newer version</source>
        <translation>Procurando uma versão mais nova</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>See what&apos;s new</source>
        <translation>Ver as novidades</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Tentar de novo</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>Atualizar agora</translation>
    </message>
</context>
<context>
    <name>UserCommandEditor</name>
    <message>
        <source>A command</source>
        <translation>Um comando</translation>
    </message>
    <message>
        <source>A program</source>
        <translation>Um programa</translation>
    </message>
    <message>
        <source>Arguments</source>
        <translation>Argumentos</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Procurar…</translation>
    </message>
    <message>
        <source>Command it runs</source>
        <translation>Comando que executa</translation>
    </message>
    <message>
        <source>Icon</source>
        <translation>Ícone</translation>
    </message>
    <message>
        <source>It runs</source>
        <translation>Executa</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Rótulo</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programa</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>Tooltip</source>
        <translation>Dica</translation>
    </message>
    <message>
        <source>What it does, shown when the pointer rests on it</source>
        <translation>O que faz, mostrado quando o ponteiro para sobre ele</translation>
    </message>
    <message>
        <source>gedit, or the full path</source>
        <translation>gedit, ou o caminho completo</translation>
    </message>
    <message>
        <source>{{file}} the item in focus, {{files}} all chosen, {{folder}}, {{other}}</source>
        <translation>{{file}} o item em foco, {{files}} todos os escolhidos, {{folder}}, {{other}}</translation>
    </message>
</context>
<context>
    <name>UserCommandList</name>
    <message>
        <source>Choose a command to change it, or make a new one. Your commands can go on any toolbar, from the Toolbars page.</source>
        <translation>Escolha um comando para alterá-lo ou crie um novo. Seus comandos podem ir em qualquer barra, pela página Barras de ferramentas.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Novo</translation>
    </message>
    <message>
        <source>None yet: New makes one.</source>
        <translation>Nenhum ainda: Novo cria um.</translation>
    </message>
    <message>
        <source>Your commands</source>
        <translation>Seus comandos</translation>
    </message>
</context>
<context>
    <name>UserCommandRow</name>
    <message>
        <source>Your command %1</source>
        <translation>Seu comando %1</translation>
    </message>
</context>
</TS>
